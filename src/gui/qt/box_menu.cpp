#include "gui/qt/box_menu.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

#include "gui/qt/announcer.hpp"
#include "gui/qt/box_menu_accessible.hpp"
#include "gui/qt/group.hpp"
#include "gui/qt/text_label.hpp"

namespace tessivo::gui::qt {

std::unique_ptr<QMenu> box_menu(QLineEdit& box, Announcer* announcer) {
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    read_menu_as_part_of(*menu, box);
    QWidget* card = box.parentWidget();
    while (card && !qobject_cast<Group*>(card)) card = card->parentWidget();
    if (!card) return menu;

    bool first = true;
    // The texts that say what they are: results, output values, the model name.
    for (TextLabel* result : card->findChildren<TextLabel*>()) {
        const QString& what = result->description();
        if (what.isEmpty() || result->content().isEmpty()) continue;
        if (first) menu->addSeparator();
        first = false;
        QString label = QStringLiteral("Copy %1 (%2)").arg(what, result->content());
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = result->content();
        const QString copied = QStringLiteral("Copied %1 %2").arg(what, text);
        QPointer<Announcer> told(announcer);
        menu->addAction(label, menu.get(), [text, copied, told] {
            QGuiApplication::clipboard()->setText(text);
            if (told) told->say(copied);
        });
    }
    return menu;
}

void give_box_menu(QLineEdit& box, Announcer* announcer) {
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&box, &QWidget::customContextMenuRequested, &box,
                     [&box, announcer](QPoint at) { box_menu(box, announcer)->exec(box.mapToGlobal(at)); });
    // Qt maps the Menu key to a context menu, not Shift+F10; open it under the cursor.
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &box);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &box, [&box] {
        emit box.customContextMenuRequested(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());
    });
}

}  // namespace tessivo::gui::qt
