/*
 * Opens the real font dialog through Platform::ChooseFont and works it from a timer callback that
 * runs inside the dialog's own event loop. Request() builds the stored font, Run() opens the
 * dialog and passes it to the test's callback, and the test then compares the structure with what
 * it should have become. The callback has to close the dialog with Return or Escape, because
 * ChooseFont does not return before that. Widgets are found by their object names, which the
 * dialog must keep.
 */
#include "platform/FontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The font dialog as the user sees it: it shows the font it was given, and OK gives back
// only what the user changed.
class TestFontDialog : public QObject
{
    Q_OBJECT
private slots:
    void showsTheStoredFont_data();
    void showsTheStoredFont();
    void changes_data();
    void changes();
    void cancelLeavesTheFont();
};

namespace {

SChooseFont Request(const QString& face, int32_t height, int32_t weight, bool italic,
                    bool underline)
{
    SChooseFont choose;
    // CF_INITTOLOGFONTSTRUCT has the dialog start from the values in lf, and CF_EFFECTS gives it
    // the underline and strikeout boxes the tests use.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.rgbColors = 0x00800000;
    choose.lf.lfHeight = height;
    choose.lf.lfWeight = weight;
    choose.lf.lfItalic = italic ? 1 : 0;
    choose.lf.lfUnderline = underline ? 1 : 0;
    choose.lf.lfCharSet = 1;
    // Not zero, so that a dialog which built the font anew from its widgets, losing this value,
    // would fail the comparisons.
    choose.lf.lfPitchAndFamily = 0x12;
    choose.lf.strFaceName = face;
    return choose;
}

/** Runs the dialog for choose; act gets it once it is up and answers it with the keyboard. */
bool Run(QWidget* owner, SChooseFont& choose, const std::function<void(QDialog*)>& act)
{
    // Stays false if no dialog came up, so Run() cannot report success for a callback that never
    // ran.
    bool seen = false;
    // A timer of 0 ms fires once an event loop runs, and here that is the dialog's loop inside
    // ChooseFont. It must be started before that call, which blocks.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        act(dialog);
    });
    const bool ok = Platform::ChooseFont(owner, choose);
    return seen && ok;
}

QComboBox* Combo(QDialog* dialog, const char* name)
{
    // Null if the dialog has no combo box of that name.
    return dialog->findChild<QComboBox*>(QString::fromLatin1(name));
}

} // namespace

void TestFontDialog::showsTheStoredFont_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("style");
    // The size in points for a height in pixels at 96 dpi, rounded: 21 * 72 / 96 = 15.75 is shown
    // as 16, 16 gives 12, and 13 gives 9.75, shown as 10.
    QTest::addColumn<QString>("size");

    // A face that no system has: shown as stored, not as what would stand in for it.
    QTest::newRow("face not installed, bold 16 points")
        << "Nowhere Serif Display" << -21 << 700 << false << false << "Bold"
        << "16";
    QTest::newRow("installed face, bold underlined")
        << "DejaVu Sans" << -16 << 700 << false << true << "Bold"
        << "12";
    QTest::newRow("face not installed, bold italic")
        << "Nowhere Serif Display" << -13 << 700 << true << false << "Bold Italic"
        << "10";
}

void TestFontDialog::showsTheStoredFont()
{
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, style);
    QFETCH(QString, size);

    QWidget owner;
    owner.show();
    SChooseFont choose = Request(face, height, weight, italic, underline);
    // ChooseFont writes into choose, so the comparison needs a copy taken before.
    const SChooseFont before = choose;
    QStringList shown;
    bool modalToOwner = false;
    const bool ok = Run(&owner, choose, [&](QDialog* dialog) {
        shown << Combo(dialog, "family")->currentText() << Combo(dialog, "style")->currentText()
              << Combo(dialog, "size")->currentText();
        // An unchecked box adds an empty string, so the list has four entries either way.
        shown << (dialog->findChild<QCheckBox*>("underline")->isChecked() ? "underlined" : "");
        // Read while the dialog is up; the pointer is not used after Run() returns.
        modalToOwner = dialog->windowModality() == Qt::WindowModal;
        // Return is OK; a second one has no dialog left to reach.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QVERIFY(ok);
    QVERIFY(modalToOwner);
    QCOMPARE(shown, (QStringList{face, style, size, underline ? "underlined" : ""}));
    // OK without a change gives back the font exactly as it was.
    QCOMPARE(choose.lf.strFaceName, before.lf.strFaceName);
    // The dialog shows whole points, 16 for 15.75, yet the stored height has to come back to the
    // pixel.
    QCOMPARE(choose.lf.lfHeight, before.lf.lfHeight);
    QCOMPARE(choose.lf.lfWeight, before.lf.lfWeight);
    QCOMPARE(choose.lf.lfItalic, before.lf.lfItalic);
    QCOMPARE(choose.lf.lfUnderline, before.lf.lfUnderline);
    QCOMPARE(choose.lf.lfPitchAndFamily, before.lf.lfPitchAndFamily);
    QCOMPARE(choose.rgbColors, before.rgbColors);
}

void TestFontDialog::changes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("strikeout");
    // 20 points are 20 * 96 / 72 = 26.67 pixels, rounded to 27 and stored negative like the height
    // it replaces. The other columns keep the values of the request: 700, not italic, no
    // strikeout.
    QTest::newRow("size 20") << "size" << -27 << 700 << false << false;
    QTest::newRow("regular style") << "style" << -21 << 400 << false << false;
    QTest::newRow("strikeout") << "strikeout" << -21 << 700 << false << true;
}

void TestFontDialog::changes()
{
    QFETCH(QString, change);
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, strikeout);

    SChooseFont choose = Request("Nowhere Serif Display", -21, 700, false, false);
    const bool ok = Run(nullptr, choose, [&](QDialog* dialog) {
        if (change == "size") {
            QComboBox* size = Combo(dialog, "size");
            size->setFocus();
            // The box already holds the old size; without selecting it the typed digits would join
            // it instead of replacing it.
            size->lineEdit()->selectAll();
            QTest::keyClicks(size->lineEdit(), "20");
        } else if (change == "style") {
            QComboBox* style = Combo(dialog, "style");
            // Found by its text, so the order of the styles in the list does not matter.
            style->setCurrentIndex(style->findText("Regular"));
        } else if (change == "strikeout") {
            dialog->findChild<QCheckBox*>("strikeout")->click();
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QVERIFY(ok);
    QCOMPARE(choose.lf.strFaceName, QString("Nowhere Serif Display"));
    // Survives each of the changes, though the face is not installed and could not supply it.
    QCOMPARE(choose.lf.lfPitchAndFamily, uint8_t(0x12));
    QCOMPARE(choose.lf.lfHeight, height);
    QCOMPARE(choose.lf.lfWeight, weight);
    // Compared as true or false, since any value but zero means set.
    QCOMPARE(choose.lf.lfItalic != 0, italic);
    QCOMPARE(choose.lf.lfStrikeOut != 0, strikeout);
}

void TestFontDialog::cancelLeavesTheFont()
{
    SChooseFont choose = Request("Nowhere Serif Display", -21, 700, false, false);
    const bool ok = Run(nullptr, choose, [](QDialog* dialog) {
        // A style is picked before Escape, and none of that may reach choose: the weight stays
        // 700.
        Combo(dialog, "style")->setCurrentIndex(0);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!ok);
    QCOMPARE(choose.lf.lfWeight, 700);
    QCOMPARE(choose.lf.strFaceName, QString("Nowhere Serif Display"));
}

QTEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
