#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <unordered_map>
#include <vector>

class QWidget;

namespace tessivo::gui::qt {

// Tells a screen reader what changed without moving the focus. Each source (a
// result, a refusal, a box's mark) says what it shows now; a moment after the
// last change, the sources whose text differs from what was last heard of
// them are spoken in one announcement, urgent ones first, each in tree order:
// "Power 36 Watts(W). Resistance 0.25 Ohms(Ω)". A burst of keystrokes is
// thus heard once, for its last state, and a text that changed and changed
// back is not heard at all; an empty text is never spoken.
//
// Qt 6.4 has no accessible announcement, and Orca 43 reads an AT-SPI live
// region only in web content. It does read a notification as soon as it is
// shown, and inside a status bar without saying "notification": the
// announcer is such a notification, in a status bar of one pixel that draws
// nothing, shown afresh for each announcement.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget& window, int delay_ms = 300);

    // What `source` shows at the start: nothing is spoken for it.
    void track(const QObject* source, const QString& spoken, bool urgent);
    // What `source` shows now; heard at the next announcement if it differs.
    void update(const QObject* source, const QString& spoken);
    // Forgets every source (their widgets are gone).
    void clear();

    // Speaks what is due now, instead of after the delay.
    void announce_now();

    // The text of the last announcement, and how many there were.
    const QString& last() const { return last_; }
    int count() const { return count_; }
    // The notification that carries the announcements to assistive technology.
    QWidget* notice() const { return notice_; }

private:
    struct Source {
        const QObject* object;
        QString heard;
        QString now;
        bool urgent;
    };

    std::vector<Source> sources_;  // in tree order
    std::unordered_map<const QObject*, std::size_t> index_;
    QTimer timer_;
    QWidget* notice_;
    QString last_;
    int count_ = 0;
};

}  // namespace tessivo::gui::qt
