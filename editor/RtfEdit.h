#pragma once

#include "editor/NoteTextFile.h"
#include "editor/TextFormat.h"

#include <QList>
#include <QString>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <memory>

class CFormatMenu;
class CRegistry;
class QMimeData;
class QIODevice;
class QPagedPaintDevice;
class QTextCursor;
class QTextDocument;

/**
 * The rich-text child of a note: the note's formatted text, with the user's default font
 * and paragraph alignment applied at creation.
 *
 * Every child works on one paragraph-format record shared by the whole process. A new
 * child writes that record to its text at its first selection change, in whatever state
 * the record is then, unless a text was loaded first.
 */
class CRtfEdit : public QTextEdit
{
    Q_OBJECT
public:
    /** How a child starts. */
    enum EStart
    {
        StartShown,   // shown at once, with an empty text in the default font
        StartHidden,  // the same, not shown yet
        StartForText, // not shown, and left as it is for a text to be loaded: StartEmpty
                      // makes it the empty default text when none comes
    };
    /**
     * Creates the child of owner at rect (owner's coordinates) named by id, and (but for
     * StartForText) applies the default font of registry's DefaultFont key to it.
     */
    CRtfEdit(QWidget* owner, const QRect& rect, int id, CRegistry& registry,
             EStart start = StartShown);
    /**
     * Makes the text the empty text of a new note: the default font, the paragraph
     * defaults still to come, nothing to undo, unmodified.
     */
    void StartEmpty();
    ~CRtfEdit() override;

    /** The note that created the child. */
    QWidget* Owner() const { return m_pOwner; }

    /** The paragraph-format record shared by every child and the formatting menu. */
    static SParaFormat& SharedParaFormat();

    /**
     * Applies the default font of the registry to the selection, or to the word at the
     * insertion point and the typing format, and the default alignment to the selected
     * paragraphs. Missing or unreadable values take their defaults.
     */
    void ApplyDefaultFont();

    /**
     * The selection-change notification, as the owner passes it back (also connected to
     * the child's own selection signals, so a child without an owner behaves the same).
     * The first one writes the shared paragraph record to the text. Returns 0.
     */
    int OnNotify();
    /** True until the pending paragraph defaults are written or a text load drops them. */
    bool IsParagraphDefaultsPending() const { return m_bParaDefaultsPending != 0; }
    /** Drops the pending paragraph defaults: a loaded text keeps its own paragraphs. */
    void ClearParagraphDefaultsPending() { m_bParaDefaultsPending = 0; }

    /** The selection, first position not after last. */
    SCharRange GetSel() const;
    /**
     * Selects from first (the anchor) to last; a last of -1, or past the end, means the
     * end of the text; a first of -1 only removes the selection, leaving the insertion
     * point where the selection ended.
     */
    void SetSel(int first, int last);
    void SetSel(const SCharRange& range) { SetSel(range.cpMin, range.cpMax); }
    /** Number of characters; a paragraph break counts one. */
    int GetTextLength() const;

    /**
     * The character format of the selection (of the typing format when the selection is
     * empty); the mask tells which attributes are uniform over it.
     */
    SCharFormat GetCharFormat() const;
    /**
     * Applies the masked attributes of format to the selection or, when the selection is
     * empty, to the word at the insertion point and to the typing format.
     */
    void SetCharFormat(const SCharFormat& format);

    /**
     * Reads the paragraph format of the selected paragraphs into format; its mask becomes
     * the attributes that are uniform over them. False, and format untouched, when its size
     * field is not the record's size.
     */
    bool GetParaFormat(SParaFormat& format) const;
    /**
     * Writes the masked attributes of format to the selected paragraphs. False, and nothing
     * changed, when the size field is wrong or a masked value is out of range.
     */
    bool SetParaFormat(const SParaFormat& format);

    void Cut() { cut(); }
    void Copy() { copy(); }
    void Paste() { paste(); }

    /**
     * Sets the background of the text area to the system's window colour (with the
     * system's text colours) or to color (0x00BBGGRR, with text colours of its own, see
     * PaletteOn). Returns the previous background colour.
     */
    uint32_t SetBackgroundColor(bool useSystemColor, uint32_t color);

    /** The text colour that reads on background: black on light, white on dark. */
    static QColor TextColorOn(const QColor& background);
    /**
     * The colours of text on a note's own background: text, caret, selection, links and
     * the disabled look all follow from it, never from the desktop's theme.
     */
    static QPalette PaletteOn(const QColor& background);

    /** Closes the child: it disappears at once and deletes itself from the event loop. */
    void OnClose();

    /** Forms of a text file: the note text file, or an RTF file of the user's. */
    using EForm = NoteTextFile::EForm;
    static constexpr EForm Plain = NoteTextFile::Plain;
    static constexpr EForm NoteStorage = NoteTextFile::NoteStorage;

    /** Size of a printed page: 7 by 10 inches, in twips. */
    static constexpr int PageWidthTwips = 10080;
    static constexpr int PageHeightTwips = 14400;

    /**
     * Writes the whole text to path in form; with an empty path asks the user for a file
     * first (Cancel writes nothing). The file is created or replaced whole: it is written
     * under a temporary name in the same folder, private to the user, and renamed over the
     * old one, so a save that fails leaves the old file as it was. Anything at path but a
     * regular file (a link, a folder, a FIFO) is refused and left alone. In note-storage
     * form the header names destination ("Local" when empty). A text whose RTF is larger
     * than a reader takes (NoteTextFile::MaxTextBytes) is not written. True when the file
     * was written; otherwise failure says why, and when the user chose the file, a message
     * does too.
     */
    bool SaveText(const QString& path, const QString& destination, EForm form,
                  QString* failure = nullptr);

    /** How a load ended. */
    enum ELoad
    {
        LoadDone,
        LoadCancelled,   ///< the user cancelled the file dialog
        LoadMissing,     ///< there is no file: nothing said, the text stays
        LoadRefused,     ///< not a regular file (a link, a folder, a FIFO): left alone
        LoadUnreadable,  ///< the system refused to open it (permissions, I/O error)
        LoadNotAdmitted, ///< a sound header whose destination does not name the reader
        LoadDamaged,     ///< a malformed header, or a text that cannot be read
    };

    /**
     * Replaces the whole text by the file at path in form; with an empty path asks the
     * user for a file first. A missing file ends the load silently. The file is opened
     * without following a link or waiting on a FIFO; any other kind of file than a regular
     * one is refused. Any opened file drops the pending paragraph defaults. A file that
     * cannot be opened or read, or a note text file whose header does not admit the reader
     * (ReaderName), is reported and leaves the text as it was; keep, when given, is asked
     * first what to do with the file and returns a sentence for the last message. A text
     * loaded from a plain file counts as a change of the text (the document is modified);
     * one from a note text file does not. True when the text was replaced. With messages
     * given, what would be reported is added to it instead, for ShowLoadMessages later.
     */
    bool LoadText(const QString& path, EForm form, ELoad* outcome = nullptr,
                  const std::function<QString(ELoad)>& keep = {}, QStringList* messages = nullptr);
    /**
     * Replaces the whole text by the RTF text rtf (an empty one makes the text empty) and
     * puts the insertion point at its start; the new text is laid out once, after it is
     * read. Nothing is left to undo; the modified flag is the caller's to set. False, and
     * the text as it was, when rtf is not a readable RTF text.
     */
    bool ReadText(const QByteArray& rtf);
    /** Shows what a load reported, one box after the other. */
    void ShowLoadMessages(const QStringList& messages);

    /** Why a text too large for a note file cannot be saved, as a message says it. */
    static QString TooLargeText();

    /** Writes the header for destination to file; on failure reports it. True when written. */
    bool SaveDestin(QIODevice& file, const QString& destination);
    /**
     * Reads and checks the header of file for ReaderName; a malformed header is reported.
     * True when the header is sound and admits the reader.
     */
    bool VerifyDestin(QIODevice& file);

    /** The reader's short name that headers are checked against: the "YourName" setting. */
    QString ReaderName() const;

    /**
     * Asks for a printer (dialog owned by owner, without selection or page range; a PDF
     * file is offered among the printers) and prints the text on pages of 7 by 10 inches
     * from the printable area's origin. Returns the position of the first character of
     * every printed page; empty when the dialog was cancelled or the printing could not
     * begin, which is told to the user.
     */
    QList<int> PrintText(QWidget* owner);

    /**
     * Prints doc on device, page after page, each page the 7 by 10 inch rectangle from the
     * painter's origin. A page begins with the first character that did not fit on the one
     * before; an empty text gives one empty page. Returns the first character of every
     * page, or nothing when painting on device could not begin.
     */
    static QList<int> RenderPages(const QTextDocument& doc, QPagedPaintDevice& device);

    /** The formatting menu of this text, made at its first showing. */
    CFormatMenu& FormatMenu();

signals:
    /** The selection or the insertion point moved. */
    void SelChange();
    /**
     * "Select back&ground..." was chosen in the formatting menu, with the pointer at
     * ownerPoint in the owner's coordinates (frame included).
     */
    void BackgroundRequested(const QPoint& ownerPoint);

protected:
    /**
     * A right press at point (text-area coordinates), before the control's own handling of
     * the press. Does nothing here; the formatting menu opens from it.
     */
    virtual void OnRightButtonDown(const QPoint& point);
    /** The Menu key and Shift+F10: the formatting menu under the caret. */
    void OpenMenuAtCaret();

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    /** A copy carries the selection as RTF as well, faces and exact sizes included. */
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    /**
     * Pasted or dropped rich text (RTF, else HTML) is taken in the form the note file
     * keeps, so that the note shows after a restart what it shows after the paste; plain
     * text takes the paragraph and the typing format it lands in.
     */
    void insertFromMimeData(const QMimeData* source) override;

private:
    /** The cursor that a character format applies to: the selection or the word. */
    QTextCursor FormatTarget() const;
    /**
     * Brings the formats of [from, to) in line with what a merge cannot say: the layout's
     * baseline shift for the kept twips, and no colour of their own for automatic colour.
     */
    void FixUpRange(int from, int to, bool baseline, bool autoColor);

    QWidget* m_pOwner = nullptr;
    CRegistry& m_registry;
    int32_t m_bParaDefaultsPending = 0;
    std::unique_ptr<CFormatMenu> m_pFormatMenu;
};
