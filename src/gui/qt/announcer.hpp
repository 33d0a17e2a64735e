#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <unordered_map>
#include <vector>

class QWidget;

namespace tessivo::gui::qt {

// Tells a screen reader what changed without moving the focus. Each source (a
// result, a refusal, a box's mark) says what it shows now; once the user has
// paused (no key pressed and no edit for the delay), the sources whose text
// differs from what was last heard of them are spoken in one announcement,
// urgent ones first, each in tree order: "Power 36 Watts(W). Resistance 0.25
// Ohms(Ω)". A burst of keystrokes is thus heard once, after its last key,
// whether or not that key changed a result; a text that changed and changed
// back is not heard at all; an empty text is never spoken, nor the same text
// twice in one announcement.
//
// Qt 6.4 has no accessible announcement, and Orca 43 reads an AT-SPI live
// region only in web content. It does read a notification as soon as it is
// shown, and inside a status bar without saying "notification": the
// announcer is such a notification, in a status bar of one pixel that draws
// nothing, shown afresh for each announcement. Orca queues it behind what it
// is saying (the focus speech after Tab), and a key it echoes cuts it off:
// hence the wait for a pause. The status bar is named by the last
// announcement, so that the reader's status bar command repeats it whatever
// the reader knows of the notice (which is hidden again a moment after it
// was read, or the command would say it twice); it sits last, in the
// window's bottom right corner, where a reader's flat review comes to it last.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget& window, int delay_ms = 300);

    // What `source` shows at the start: nothing is spoken for it.
    void track(const QObject* source, const QString& spoken, bool urgent);
    // What `source` shows now; heard at the next announcement if it differs.
    void update(const QObject* source, const QString& spoken);
    // Forgets every source (their widgets are gone).
    void clear();
    // Speaks `text` at the next announcement, before anything else.
    void say(const QString& text);

    // The user did something (an edit, a press): the announcement waits for
    // a pause again. Keys pressed in the window count without being told.
    void restart();
    // Called first whenever an announcement is due, so that what waits for a
    // pause (a mark) can show itself and be heard in it.
    void set_before_announcing(std::function<void()> before) { before_ = std::move(before); }

    // Speaks what is due now, instead of after the delay.
    void announce_now();

    // The text of the last announcement, and how many there were.
    const QString& last() const { return last_; }
    int count() const { return count_; }
    // The notification that carries the announcements to assistive
    // technology, and the status bar that holds it.
    QWidget* notice() const { return notice_; }
    QWidget* status_bar() const { return bar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Source {
        const QObject* object;
        QString heard;
        QString now;
        bool urgent;
    };

    void keep_last();

    QWidget& window_;
    std::vector<Source> sources_;  // in tree order
    std::unordered_map<const QObject*, std::size_t> index_;
    QString said_;
    QTimer timer_;
    QTimer withdraw_;  // hides the notice once it has been read
    QWidget* bar_;
    QWidget* notice_;
    std::function<void()> before_;
    QString last_;
    int count_ = 0;
};

}  // namespace tessivo::gui::qt
