#include "gui/qt/announcer.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tessivo::gui::qt {

namespace {

class StatusBar : public QWidget {
public:
    using QWidget::QWidget;
};

// Named by what it announces. Its name changes with Qt's own, well-formed
// event, so that no reader keeps an old name.
class Notice : public QWidget {
public:
    using QWidget::QWidget;
};

// Neither class has a meta-object of its own: each is told by its type.
QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<Notice*>(object)) return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* bar = dynamic_cast<StatusBar*>(object)) return new QAccessibleWidget(bar, QAccessible::StatusBar);
    return nullptr;
}

// Long enough for a reader to have asked for the notice's name.
constexpr int kNoticeShown = 2000;

// Out of the way of the pointer and of the focus.
void keep_aside(QWidget& widget) {
    widget.setGeometry(0, 0, 1, 1);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
}

}  // namespace

Announcer::Announcer(QWidget& window, int delay_ms) : QObject(&window), window_(window) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    bar_ = new StatusBar(&window);
    bar_->setObjectName(QStringLiteral("announcements"));
    keep_aside(*bar_);
    auto* notice = new Notice(bar_);
    keep_aside(*notice);
    notice->hide();
    notice_ = notice;
    keep_last();

    timer_.setSingleShot(true);
    timer_.setInterval(delay_ms);
    connect(&timer_, &QTimer::timeout, this, &Announcer::announce_now);
    withdraw_.setSingleShot(true);
    withdraw_.setInterval(kNoticeShown);
    connect(&withdraw_, &QTimer::timeout, notice_, &QWidget::hide);
    // Every key pressed in the window, and the window's own changes.
    QCoreApplication::instance()->installEventFilter(this);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only while something waits: a key that changes nothing still
        // means the user is not done.
        if (timer_.isActive() && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_)
            timer_.start();
        break;
    case QEvent::Resize:
    case QEvent::ChildAdded:
        if (watched == &window_) keep_last();
        break;
    default: break;
    }
    return false;
}

void Announcer::keep_last() {
    bar_->move(window_.width() - 1, window_.height() - 1);
    // Raised, it is also the window's last child for assistive technology.
    bar_->raise();
}

void Announcer::restart() { timer_.start(); }

void Announcer::say(const QString& text) {
    said_ = text;
    timer_.start();
}

void Announcer::track(const QObject* source, const QString& spoken, bool urgent) {
    const auto [at, added] = index_.try_emplace(source, sources_.size());
    if (added)
        sources_.push_back({source, spoken, spoken, urgent});
    else
        sources_[at->second] = {source, spoken, spoken, urgent};
}

void Announcer::update(const QObject* source, const QString& spoken) {
    const auto at = index_.find(source);
    if (at == index_.end()) return;
    Source& tracked = sources_[at->second];
    if (tracked.now == spoken) return;
    tracked.now = spoken;
    timer_.start();  // again: a burst is heard once, after its last change
}

void Announcer::clear() {
    sources_.clear();
    index_.clear();
    timer_.stop();
}

void Announcer::announce_now() {
    timer_.stop();
    if (before_) before_();
    timer_.stop();  // what before_ showed is heard now, not after another delay
    QStringList parts;
    if (!said_.isEmpty()) parts.push_back(said_);
    said_.clear();
    for (bool urgent : {true, false})
        for (Source& source : sources_) {
            if (source.urgent != urgent || source.now == source.heard) continue;
            source.heard = source.now;
            // A refusal shown below the card and marked on its box is said once.
            if (!source.now.isEmpty() && !parts.contains(source.now)) parts.push_back(source.now);
        }
    if (parts.isEmpty()) return;

    last_ = parts.join(QStringLiteral(". "));
    ++count_;
    bar_->setAccessibleName(last_);
    // Shown afresh, so that it is read afresh.
    notice_->hide();
    notice_->setAccessibleName(last_);
    notice_->show();
    withdraw_.start();
}

}  // namespace tessivo::gui::qt
