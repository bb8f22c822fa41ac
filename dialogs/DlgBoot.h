#pragma once

#include <QBasicTimer>
#include <QWidget>

/**
 * The splash window shown while the program starts: a borderless window near the centre
 * of the screen showing the program's picture. It is created hidden and shows itself 50
 * milliseconds later; its owner hides and deletes it.
 */
class CDlgBoot : public QWidget
{
    Q_OBJECT
public:
    /** Window size, and the size of the picture in its top part. */
    static constexpr int kWidth = 258;
    static constexpr int kHeight = 160;
    static constexpr int kPictureHeight = 125;

    /** The picture is read from strPicture when painting; a missing one draws nothing. */
    explicit CDlgBoot(QWidget* parent = nullptr,
                      const QString& strPicture = QStringLiteral(":/res/bitmaps/INIT.png"));

    /** The window's place on a screen of the given geometry. */
    static QRect BootGeometry(const QRect& rcScreen);

    /** Hiding it also cancels a showing still to come. */
    void setVisible(bool visible) override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();

    QString m_strPicture;
    QBasicTimer m_timer; // timer 1: the delayed showing
};
