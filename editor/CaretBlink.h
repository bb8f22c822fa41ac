#pragma once

#include <QObject>
#include <QTimer>

/**
 * The caret's blinking over the whole program, as on the desktop: the caret blinks from a
 * key or a click on, for the desktop's blink timeout, then stays lit, with no timer
 * waking the program, until the next key or click.
 *
 * Every caret follows the application's cursor flash time: stopping sets that time to 0,
 * starting again gives the desktop's time back. The first text child installs it.
 */
class CCaretBlink : public QObject
{
public:
    /** The one of the running application, made and installed at the first call. */
    static CCaretBlink& Instance();

    /** Milliseconds the caret blinks after the last key or click. */
    int Timeout() const { return m_timer.interval(); }
    /** Sets the timeout and counts it from now on, the caret blinking again if it had stopped. */
    void SetTimeout(int ms);
    /** False once the caret has stopped blinking, until the next key or click. */
    bool IsBlinking() const { return !m_bStopped; }
    /** The flash time the caret blinks at: the desktop's, also while it is stopped. */
    int FlashTime() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCaretBlink();
    void Stop();
    void Blink();

    QTimer m_timer;
    int m_nFlashTime = 0;
    bool m_bStopped = false;
};
