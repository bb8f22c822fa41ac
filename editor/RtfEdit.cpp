#include "RtfEdit.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"
#include "editor/CaretBlink.h"
#include "editor/FormatMenu.h"
#include "editor/RtfCodec.h"
#include "editor/TextProperties.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PrivateFile.h"
#include "platform/Registry.h"
#include "settings/RegKeys.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

SParaFormat g_paraFormat;

uint8_t PitchAndFamilyOf(const QFont& font)
{
    uint8_t family = 0;
    switch (font.styleHint()) {
    case QFont::Serif:
        family = 0x10;
        break;
    case QFont::SansSerif:
        family = 0x20;
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        family = 0x30;
        break;
    case QFont::Cursive:
        family = 0x40;
        break;
    case QFont::Decorative:
        family = 0x50;
        break;
    default:
        break;
    }
    return family | (font.fixedPitch() ? TextFormat::kFixedPitch : 0);
}

int BaselineTwips(const QTextCharFormat& format, const QFont& base)
{
    if (format.hasProperty(PropBaselineTwips))
        return format.intProperty(PropBaselineTwips);
    return qRound(format.baselineOffset() * TextFormat::HeightTwips(format, base) / 100.0);
}

bool IsUnderlined(const QTextCharFormat& format, const QFont& base)
{
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        return format.underlineStyle() != QTextCharFormat::NoUnderline;
    if (format.hasProperty(QTextFormat::FontUnderline))
        return format.boolProperty(QTextFormat::FontUnderline);
    return base.underline();
}

SCharFormat CharFormatOf(const QTextCharFormat& format, const QFont& base, const QColor& text)
{
    const QFont font = format.font().resolve(base);
    SCharFormat cf;
    cf.dwMask = CFM_ALL;
    cf.dwEffects =
        (font.weight() >= QFont::Bold ? CFE_BOLD : 0) | (font.italic() ? CFE_ITALIC : 0) |
        (IsUnderlined(format, base) ? CFE_UNDERLINE : 0) | (font.strikeOut() ? CFE_STRIKEOUT : 0);
    cf.yHeight = TextFormat::HeightTwips(format, base);
    cf.yOffset = BaselineTwips(format, base);
    const QBrush brush = format.foreground();
    if (brush.style() == Qt::NoBrush)
        cf.dwEffects |= CFE_AUTOCOLOR;
    cf.crTextColor = ToColorRef(brush.style() != Qt::NoBrush ? brush.color() : text);
    cf.bPitchAndFamily = format.hasProperty(PropPitchAndFamily)
                             ? uint8_t(format.intProperty(PropPitchAndFamily))
                             : PitchAndFamilyOf(font);
    cf.strFaceName = TextFormat::LimitFace(font.family());
    return cf;
}

/** Clears the mask bits of the attributes in which other differs from first. */
uint32_t UniformMask(const SCharFormat& first, const SCharFormat& other)
{
    uint32_t mask = CFM_ALL;
    const uint32_t effects = first.dwEffects ^ other.dwEffects;
    mask &= ~(effects & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT));
    if (first.yHeight != other.yHeight)
        mask &= ~CFM_SIZE;
    if (first.yOffset != other.yOffset)
        mask &= ~CFM_OFFSET;
    if (first.crTextColor != other.crTextColor || (effects & CFE_AUTOCOLOR))
        mask &= ~CFM_COLOR;
    if (first.strFaceName != other.strFaceName || first.bPitchAndFamily != other.bPitchAndFamily)
        mask &= ~CFM_FACE;
    return mask;
}

QList<QTextBlock> BlocksOf(const QTextCursor& cursor)
{
    const QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QList<QTextBlock> blocks;
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        blocks << b;
        if (b == last)
            break;
    }
    return blocks;
}

SParaFormat ParaFormatOf(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    const bool bulleted = block.textList() != nullptr;
    SParaFormat pf;
    pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                PFM_NUMBERING;
    pf.wNumbering = bulleted ? PFN_BULLET : 0;

    // The layout's left margin is where the following lines start; the first line's
    // indent is relative to it.
    const int left = RtfCodec::PixelsToTwips(f.leftMargin());
    const int first = RtfCodec::FirstIndentTwips(f, bulleted);
    pf.dxStartIndent = left + first;
    pf.dxOffset = -first;
    pf.dxRightIndent = RtfCodec::PixelsToTwips(f.rightMargin());

    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (h & Qt::AlignJustify)
        pf.wAlignment = PFA_JUSTIFY;
    else if (h & Qt::AlignHCenter)
        pf.wAlignment = PFA_CENTER;
    else if (h & Qt::AlignRight)
        pf.wAlignment = PFA_RIGHT;
    else
        pf.wAlignment = PFA_LEFT;

    const QList<QTextOption::Tab> tabs = f.tabPositions();
    pf.cTabCount = int16_t(std::min<qsizetype>(tabs.size(), MAX_TAB_STOPS));
    for (int i = 0; i < pf.cTabCount; ++i)
        pf.rgxTabs[i] = RtfCodec::PixelsToTwips(tabs[i].position);
    return pf;
}

/**
 * Puts a start indent and offset into the layout: the first line at start, the following
 * lines at start + offset. A bulleted paragraph keeps its first-line indent aside, since
 * Qt hangs the bullet left of the first line. What already says the same is left alone.
 */
void SetIndents(QTextBlockFormat& f, bool bulleted, int start, int offset)
{
    const int left = start + offset;
    const int first = -offset;
    if (RtfCodec::PixelsToTwips(f.leftMargin()) != left)
        f.setLeftMargin(RtfCodec::TwipsToPixels(left));
    const int layoutFirst = bulleted ? std::max(first, 0) : first;
    if (RtfCodec::PixelsToTwips(f.textIndent()) != layoutFirst)
        f.setTextIndent(RtfCodec::TwipsToPixels(layoutFirst));
    if (bulleted) {
        if (!f.hasProperty(PropBulletIndentTwips) || f.intProperty(PropBulletIndentTwips) != first)
            f.setProperty(PropBulletIndentTwips, first);
    } else {
        f.clearProperty(PropBulletIndentTwips);
    }
}

uint32_t UniformMask(const SParaFormat& first, const SParaFormat& other)
{
    uint32_t mask = first.dwMask;
    if (first.wNumbering != other.wNumbering)
        mask &= ~PFM_NUMBERING;
    if (first.dxStartIndent != other.dxStartIndent)
        mask &= ~PFM_STARTINDENT;
    if (first.dxRightIndent != other.dxRightIndent)
        mask &= ~PFM_RIGHTINDENT;
    if (first.dxOffset != other.dxOffset)
        mask &= ~PFM_OFFSET;
    if (first.wAlignment != other.wAlignment)
        mask &= ~PFM_ALIGNMENT;
    if (first.cTabCount != other.cTabCount ||
        !std::equal(first.rgxTabs, first.rgxTabs + first.cTabCount, other.rgxTabs))
        mask &= ~PFM_TABSTOPS;
    return mask;
}

} // namespace

CRtfEdit::CRtfEdit(QWidget* owner, const QRect& rect, int id, CRegistry& registry, EStart start)
    : QTextEdit(owner), m_pOwner(owner), m_registry(registry)
{
    setObjectName(QString::number(id));
    // Closing the child destroys it, as closing a child window does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(false);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setGeometry(rect);

    connect(this, &QTextEdit::cursorPositionChanged, this, &CRtfEdit::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &CRtfEdit::SelChange);
    connect(this, &CRtfEdit::SelChange, this, &CRtfEdit::OnNotify);
    // A focused text does not blink for ever.
    CCaretBlink::Instance();

    // A text about to be loaded replaces whatever the default font would have done.
    if (start != StartForText)
        StartEmpty();
    if (owner && start == StartShown)
        show();
}

void CRtfEdit::StartEmpty()
{
    ApplyDefaultFont();
    m_bParaDefaultsPending = 1;
    // The default font is where a new note starts, not an edit to undo.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

CRtfEdit::~CRtfEdit() = default;

CFormatMenu& CRtfEdit::FormatMenu()
{
    if (!m_pFormatMenu)
        m_pFormatMenu = std::make_unique<CFormatMenu>();
    return *m_pFormatMenu;
}

SParaFormat& CRtfEdit::SharedParaFormat()
{
    return g_paraFormat;
}

void CRtfEdit::ApplyDefaultFont()
{
    const SDefaultFont& font = TextFormat::ReadDefaultFont(m_registry);

    SParaFormat& pf = SharedParaFormat();
    pf.cbSize = sizeof(SParaFormat);
    pf.dwMask = PFM_READ_MASK;
    GetParaFormat(pf);
    pf.wAlignment = font.wAlignment;
    SetParaFormat(pf);

    SetCharFormat(font.cf);
}

int CRtfEdit::OnNotify()
{
    if (m_bParaDefaultsPending) {
        m_bParaDefaultsPending = 0;
        SParaFormat& pf = SharedParaFormat();
        pf.cbSize = sizeof(SParaFormat);
        SetParaFormat(pf);
    }
    return 0;
}

SCharRange CRtfEdit::GetSel() const
{
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

void CRtfEdit::SetSel(int first, int last)
{
    QTextCursor c = textCursor();
    if (first == -1) {
        c.setPosition(c.selectionEnd());
        setTextCursor(c);
        return;
    }
    const int length = GetTextLength();
    const int anchor = std::clamp(first, 0, length);
    const int position = last < 0 ? length : std::min(last, length);
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int CRtfEdit::GetTextLength() const
{
    return document()->characterCount() - 1;
}

SCharFormat CRtfEdit::GetCharFormat() const
{
    const QTextCursor c = textCursor();
    const QFont base = document()->defaultFont();
    const QColor text = palette().color(QPalette::Text);
    if (!c.hasSelection())
        return CharFormatOf(c.charFormat(), base, text);

    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    bool any = false;
    SCharFormat result;
    for (const QTextBlock& block : BlocksOf(c)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.position() + f.length() <= start || f.position() >= end)
                continue;
            const SCharFormat cf = CharFormatOf(f.charFormat(), base, text);
            if (!any) {
                result = cf;
                any = true;
            } else {
                result.dwMask &= UniformMask(result, cf);
            }
        }
    }
    // A selection of nothing but paragraph breaks: the format they carry.
    return any ? result : CharFormatOf(c.charFormat(), base, text);
}

QTextCursor CRtfEdit::FormatTarget() const
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    return c;
}

void CRtfEdit::SetCharFormat(const SCharFormat& format)
{
    const QTextCharFormat mod = TextFormat::TypingFormat(format);
    const bool baseline = (format.dwMask & (CFM_SIZE | CFM_OFFSET)) != 0;
    const bool autoColor = (format.dwMask & CFM_COLOR) && (format.dwEffects & CFE_AUTOCOLOR);
    const QFont base = document()->defaultFont();

    QTextCursor target = FormatTarget();
    target.beginEditBlock();
    if (target.hasSelection()) {
        target.mergeCharFormat(mod);
        if (baseline || autoColor)
            FixUpRange(target.selectionStart(), target.selectionEnd(), baseline, autoColor);
    }
    if (!textCursor().hasSelection()) {
        QTextCharFormat typing = textCursor().charFormat();
        typing.merge(mod);
        const qreal percent = TextFormat::BaselinePercent(typing, base);
        if (baseline && percent != typing.baselineOffset())
            typing.setBaselineOffset(percent);
        if (autoColor)
            typing.clearForeground();
        setCurrentCharFormat(typing);
        // An empty paragraph keeps the format in its paragraph mark, so that a click into
        // it, which resets the typing format, still types in it.
        QTextBlock block = textCursor().block();
        if (block.length() <= 1)
            QTextCursor(block).setBlockCharFormat(typing);
    }
    target.endEditBlock();
}

void CRtfEdit::FixUpRange(int from, int to, bool baseline, bool autoColor)
{
    const QFont base = document()->defaultFont();
    struct SRange
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<SRange> ranges;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int fs = std::max(f.position(), from);
            const int fe = std::min(f.position() + f.length(), to);
            if (!f.isValid() || fs >= fe)
                continue;
            QTextCharFormat cf = f.charFormat();
            const qreal percent = TextFormat::BaselinePercent(cf, base);
            if (baseline && percent != cf.baselineOffset())
                cf.setBaselineOffset(percent);
            if (autoColor)
                cf.clearForeground();
            if (cf != f.charFormat())
                ranges.append({fs, fe, cf});
        }
    }
    for (const SRange& r : ranges) {
        QTextCursor c(document());
        c.setPosition(r.from);
        c.setPosition(r.to, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
}

bool CRtfEdit::GetParaFormat(SParaFormat& format) const
{
    if (format.cbSize != sizeof(SParaFormat))
        return false;
    bool any = false;
    SParaFormat result;
    for (const QTextBlock& block : BlocksOf(textCursor())) {
        const SParaFormat pf = ParaFormatOf(block);
        if (!any) {
            result = pf;
            any = true;
        } else {
            result.dwMask = UniformMask(result, pf);
        }
    }
    format = result;
    return true;
}

bool CRtfEdit::SetParaFormat(const SParaFormat& format)
{
    if (format.cbSize != sizeof(SParaFormat))
        return false;
    const uint32_t m = format.dwMask;
    if ((m & PFM_ALIGNMENT) && (format.wAlignment < PFA_LEFT || format.wAlignment > PFA_JUSTIFY))
        return false;
    if ((m & PFM_TABSTOPS) && (format.cTabCount < 0 || format.cTabCount > MAX_TAB_STOPS))
        return false;
    if ((m & PFM_NUMBERING) && format.wNumbering > PFN_BULLET)
        return false;

    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block : BlocksOf(textCursor())) {
        const SParaFormat current = ParaFormatOf(block);
        const bool bulleted =
            (m & PFM_NUMBERING) ? format.wNumbering == PFN_BULLET : block.textList() != nullptr;

        int start = current.dxStartIndent;
        if (m & PFM_STARTINDENT)
            start = format.dxStartIndent;
        else if (m & PFM_OFFSETINDENT)
            start += format.dxStartIndent;
        const int offset = (m & PFM_OFFSET) ? format.dxOffset : current.dxOffset;

        QTextBlockFormat f = block.blockFormat();
        if (m & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET | PFM_NUMBERING))
            SetIndents(f, bulleted, start, offset);
        if ((m & PFM_RIGHTINDENT) && current.dxRightIndent != format.dxRightIndent)
            f.setRightMargin(RtfCodec::TwipsToPixels(format.dxRightIndent));
        if ((m & PFM_ALIGNMENT) && current.wAlignment != format.wAlignment)
            f.setAlignment(TextFormat::QtAlignment(format.wAlignment));
        // Tab stops at the same places keep their kinds (right, centre, decimal).
        if ((m & PFM_TABSTOPS) &&
            (current.cTabCount != format.cTabCount ||
             !std::equal(format.rgxTabs, format.rgxTabs + format.cTabCount, current.rgxTabs))) {
            QList<QTextOption::Tab> tabs;
            for (int i = 0; i < format.cTabCount; ++i)
                tabs << QTextOption::Tab(RtfCodec::TwipsToPixels(format.rgxTabs[i]),
                                         QTextOption::LeftTab);
            f.setTabPositions(tabs);
        }
        // An unchanged paragraph is left alone, so that no empty step lands in the undo list.
        if (f != block.blockFormat())
            QTextCursor(block).setBlockFormat(f);

        if (m & PFM_NUMBERING) {
            QTextList* list = block.textList();
            if (!bulleted && list) {
                list->remove(block);
            } else if (bulleted && !list) {
                RtfCodec::AppendBullet(
                    block, block.previous().isValid() ? block.previous().textList() : nullptr);
            }
        }
    }
    edit.endEditBlock();
    return true;
}

QColor CRtfEdit::TextColorOn(const QColor& background)
{
    // Perceived lightness (ITU-R BT.601 weights): dark text on light paper, light on dark.
    const int lightness =
        (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    return lightness >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

QPalette CRtfEdit::PaletteOn(const QColor& background)
{
    // Every colour the text is drawn with comes from the paper, whatever the desktop's
    // theme: the text, the caret (drawn in the text colour), the selection, links, and
    // the disabled look, a mix of the text and the paper.
    const QColor text = TextColorOn(background);
    const bool dark = text == QColor(Qt::white);
    const QColor highlight = dark ? QColor(0x99, 0xC9, 0xFF) : QColor(0x00, 0x50, 0xC0);
    const QColor highlighted = dark ? QColor(Qt::black) : QColor(Qt::white);
    const QColor muted =
        QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
               (text.blue() + background.blue()) / 2);
    const QColor link = dark ? QColor(0x99, 0xC9, 0xFF) : QColor(0x00, 0x00, 0xEE);
    QPalette pal;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        pal.setColor(group, QPalette::Base, background);
        pal.setColor(group, QPalette::Window, background);
        pal.setColor(group, QPalette::Text, disabled ? muted : text);
        pal.setColor(group, QPalette::WindowText, disabled ? muted : text);
        pal.setColor(group, QPalette::PlaceholderText, muted);
        pal.setColor(group, QPalette::Highlight, highlight);
        pal.setColor(group, QPalette::HighlightedText, highlighted);
        pal.setColor(group, QPalette::Link, link);
        pal.setColor(group, QPalette::LinkVisited, link);
    }
    return pal;
}

uint32_t CRtfEdit::SetBackgroundColor(bool useSystemColor, uint32_t color)
{
    const uint32_t previous = ToColorRef(palette().color(QPalette::Active, QPalette::Base));
    // The system's window colour comes with the system's text colours, and follows the
    // theme when it changes; a colour of the note's own brings its own text colours.
    setPalette(useSystemColor ? QPalette() : PaletteOn(FromColorRef(color)));
    return previous;
}

void CRtfEdit::OnClose()
{
    close();
}

void CRtfEdit::OnRightButtonDown(const QPoint& point)
{
    FormatMenu().Run(*this, m_registry, viewport()->mapToGlobal(point));
}

void CRtfEdit::OpenMenuAtCaret()
{
    // Under the caret, kept inside the visible text when the caret is scrolled away.
    const QRect caret = cursorRect();
    const QRect area = viewport()->rect();
    const QPoint at(qBound(area.left(), caret.left(), area.right()),
                    qBound(area.top(), caret.bottom() + 1, area.bottom()));
    OnRightButtonDown(at);
}

void CRtfEdit::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's ways to a context menu open the formatting menu where the typing is,
    // as a right press opens it at the pointer.
    const Qt::KeyboardModifiers keys = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && keys == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && keys == Qt::ShiftModifier)) {
        event->accept();
        OpenMenuAtCaret();
        return;
    }
    // Return always starts a new paragraph with the format of the current one. Qt's own
    // handling instead resets an empty paragraph that has any format of its own (a new
    // note's centred one), swallowing the key.
    if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        QTextCursor c = textCursor();
        c.insertBlock();
        setTextCursor(c);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CRtfEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The menu's command may close the note, and this child with it.
        QPointer<CRtfEdit> self(this);
        OnRightButtonDown(event->position().toPoint());
        if (!self)
            return;
        QTextEdit::mousePressEvent(event);
        // The press was the text's: the control leaves a right press unaccepted, and the
        // note under it would take it for a press of its own.
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void CRtfEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second right press comes as a double click: it opens the menu as any right
    // press does (the control would leave it unaccepted for the note under it).
    if (event->button() == Qt::RightButton) {
        mousePressEvent(event);
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void CRtfEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The control has no menu of its own: the formatting menu opens from the right press
    // and from the keys (the menu key also comes here, after its key press opened it).
    event->accept();
}

QString CRtfEdit::TooLargeText()
{
    return QCoreApplication::translate(
               "CRtfEdit",
               "the text is larger than %1 MiB of rich text, the most a note file holds")
        .arg(NoteTextFile::MaxTextBytes / (1024 * 1024));
}

bool CRtfEdit::SaveText(const QString& path, const QString& destination, EForm form,
                        QString* failure)
{
    QString target = path;
    const bool asked = target.isEmpty();
    if (asked) {
        target = Platform::GetSaveFileName(this, LoadString(IDS_RTF_FILTER));
        if (target.isEmpty())
            return false;
    }

    QString reason;
    const QByteArray rtf = RtfCodec::Write(*document());
    if (rtf.size() > NoteTextFile::MaxTextBytes) {
        // No reader would take it back: the old file stays instead.
        reason = TooLargeText();
    } else {
        // A destination longer than a reader takes gives a header no one can read.
        const bool headerRefused =
            form == NoteStorage && destination.toUtf8().size() + 1 > NoteTextFile::MaxLengthValue;
        const PrivateFile::SResult result =
            headerRefused ? PrivateFile::SResult{PrivateFile::Failed, 0}
                          : PrivateFile::Replace(
                                target,
                                [&](QIODevice& file) {
                                    return (form != NoteStorage ||
                                            NoteTextFile::SaveDestin(file, destination)) &&
                                           NoteTextFile::WriteStream(file, rtf, form);
                                },
                                form == Plain);
        if (result.Ok())
            return true;
        if (headerRefused) {
            // A header no reader takes: the old file, if any, stays.
            Platform::MessageBox(this, NoteTextFile::ErrorText(NoteTextFile::SaveDestinFailed),
                                 MB_OK);
            reason = NoteTextFile::ErrorText(NoteTextFile::SaveDestinFailed);
        } else {
            reason = result.Reason();
        }
    }
    if (failure)
        *failure = reason;
    if (asked)
        Platform::MessageBox(
            this,
            QCoreApplication::translate("CRtfEdit", "The text could not be saved in %1: %2.")
                .arg(QDir::toNativeSeparators(target), reason),
            MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CRtfEdit::LoadText(const QString& path, EForm form, ELoad* outcome,
                        const std::function<QString(ELoad)>& keep, QStringList* messagesOut)
{
    auto finish = [outcome](ELoad result) {
        if (outcome)
            *outcome = result;
        return result == LoadDone;
    };
    QString source = path;
    if (source.isEmpty()) {
        source = Platform::GetOpenFileName(this, LoadString(IDS_RTF_FILTER));
        if (source.isEmpty())
            return finish(LoadCancelled);
    }

    // The messages of a refusal are shown together at the end, the last one saying what
    // became of the file.
    QStringList messages;
    auto refuse = [&](ELoad result) {
        if (keep) {
            const QString kept = keep(result);
            if (!kept.isEmpty()) {
                if (messages.isEmpty())
                    messages << kept;
                else
                    messages.last() += QStringLiteral("\n\n") + kept;
            }
        }
        if (messagesOut)
            *messagesOut << messages;
        else
            ShowLoadMessages(messages);
        return finish(result);
    };

    QFile file;
    const PrivateFile::SResult opened = PrivateFile::OpenForReading(source, &file);
    if (opened.eStatus == PrivateFile::Missing)
        return finish(LoadMissing);
    if (!opened.Ok()) {
        messages << QCoreApplication::translate("CRtfEdit", "The text file %1 cannot be read: %2.")
                        .arg(QDir::toNativeSeparators(source), opened.Reason());
        return refuse(opened.eStatus == PrivateFile::NotRegular ? LoadRefused : LoadUnreadable);
    }
    // Before the text changes: the cursor moves while it is replaced, and the pending
    // defaults would otherwise land on the loaded paragraphs.
    ClearParagraphDefaultsPending();

    NoteTextFile::EError error = NoteTextFile::NoError;
    if (form == NoteStorage && !NoteTextFile::VerifyDestin(file, ReaderName(), &error)) {
        const QString text = NoteTextFile::ErrorText(error);
        if (!text.isEmpty())
            messages << text;
        messages << LoadString(IDS_NOT_ALLOWED);
        return refuse(error == NoteTextFile::NotAdmitted ? LoadNotAdmitted : LoadDamaged);
    }

    QByteArray rtf;
    bool read = NoteTextFile::ReadStream(file, form, &rtf, &error);
    if (read && !ReadText(rtf)) {
        read = false;
        error = NoteTextFile::TextUnreadable;
    }
    if (!read) {
        messages << NoteTextFile::ErrorText(error);
        if (form == NoteStorage)
            messages << LoadString(IDS_NOT_ALLOWED);
        return refuse(LoadDamaged);
    }

    // A text of the user's choosing is a change of the note like any typed one; a note's
    // own file is what is on disk already.
    document()->setModified(form == Plain);
    return finish(LoadDone);
}

bool CRtfEdit::ReadText(const QByteArray& rtf)
{
    QTextDocument* doc = document();
    // The edit's layout follows every change of its document: filled where it is shown, a
    // long text would be laid out while it is read, and again once the insertion point
    // moves to its start. A document without a page size is not laid out; given its size
    // back once it is whole, it is laid out one time, from the top down, the part in view
    // first.
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    bool read = true;
    if (rtf.isEmpty()) {
        doc->clear();
        doc->clearUndoRedoStacks();
    } else {
        read = RtfCodec::Read(rtf, doc);
    }
    if (read)
        setTextCursor(QTextCursor(doc));
    doc->setPageSize(page);
    return read;
}

namespace {

const QString kRtfMimeType = QStringLiteral("text/rtf");

/**
 * The whole text of doc. A final paragraph mark is kept: the last block of a fragment takes
 * the paragraph it lands in, so the last pasted list item keeps its own only this way.
 */
QTextDocumentFragment WholeText(QTextDocument& doc)
{
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    return c.selection();
}

/**
 * Gives the pasted paragraphs from into their lists again where the insertion dropped
 * them: Qt keeps the list of the first pasted item only when the text lands in a paragraph
 * of the note's own. The pasted paragraphs stand one to one from target on.
 */
void KeepLists(const QTextDocument& from, QTextBlock target)
{
    const QTextList* source = nullptr;
    QTextList* current = nullptr;
    for (QTextBlock block = from.begin(); block.isValid() && target.isValid();
         block = block.next(), target = target.next()) {
        const QTextList* list = block.textList();
        if (!list) {
            source = nullptr;
            current = nullptr;
        } else if (target.textList()) {
            source = list;
            current = target.textList();
        } else {
            current = RtfCodec::AppendBullet(target, source == list ? current : nullptr);
            source = list;
        }
    }
}

/**
 * What a copy puts on the clipboard: the note's RTF beside what Qt offers (plain text,
 * HTML and the others, made when asked for). Qt's own data names only its own forms, so
 * the RTF set on it was offered to no one, not even to a paste into another note.
 */
class CNoteMimeData : public QMimeData
{
public:
    CNoteMimeData(QMimeData* qt, QByteArray rtf) : m_pQt(qt), m_rtf(std::move(rtf)) {}

    QStringList formats() const override { return QStringList{kRtfMimeType} + m_pQt->formats(); }
    bool hasFormat(const QString& mimeType) const override
    {
        return mimeType == kRtfMimeType || m_pQt->hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType == kRtfMimeType)
            return m_rtf;
        if (mimeType == QLatin1String("text/plain"))
            return m_pQt->text();
        return m_pQt->data(mimeType);
    }

private:
    std::unique_ptr<QMimeData> m_pQt;
    QByteArray m_rtf;
};

/**
 * A list that keeps no roll of its paragraphs: which list a paragraph is in stays in the
 * paragraph's format, and that is all the RTF writer asks. Qt's own list goes through all
 * its members at every paragraph that joins, so a long pasted list took minutes.
 */
class CUnrolledList : public QTextList
{
public:
    using QTextList::QTextList;

protected:
    void blockInserted(const QTextBlock&) override {}
    void blockRemoved(const QTextBlock&) override {}
};

/** A document that is only read through and written as RTF: its lists keep no rolls. */
class CPassingDocument : public QTextDocument
{
protected:
    QTextObject* createObject(const QTextFormat& format) override
    {
        if (format.isListFormat())
            return new CUnrolledList(this);
        return QTextDocument::createObject(format);
    }
};

} // namespace

QMimeData* CRtfEdit::createMimeDataFromSelection() const
{
    // Written from the note's own paragraphs: a copy into a document of its own would give
    // its first paragraph the look of the one it lands in, and drop a first item's bullet.
    const QTextCursor selection = textCursor();
    return new CNoteMimeData(
        QTextEdit::createMimeDataFromSelection(),
        RtfCodec::Write(*document(), selection.selectionStart(), selection.selectionEnd()));
}

bool CRtfEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(kRtfMimeType) || QTextEdit::canInsertFromMimeData(source);
}

void CRtfEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source)
        return;
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    bool rich =
        source->hasFormat(kRtfMimeType) && RtfCodec::Read(source->data(kRtfMimeType), &pasted);
    if (!rich && source->hasHtml()) {
        CPassingDocument html;
        html.setDefaultFont(document()->defaultFont());
        html.setHtml(source->html());
        rich = RtfCodec::Read(RtfCodec::Write(html), &pasted);
    }
    QTextCursor cursor = textCursor();
    if (rich) {
        const int firstBlock = cursor.blockNumber();
        cursor.insertFragment(WholeText(pasted));
        KeepLists(pasted, document()->findBlockByNumber(firstBlock));
    } else if (source->hasText()) {
        cursor.insertText(source->text());
    } else {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool CRtfEdit::SaveDestin(QIODevice& file, const QString& destination)
{
    NoteTextFile::EError error = NoteTextFile::NoError;
    if (NoteTextFile::SaveDestin(file, destination, &error))
        return true;
    Platform::MessageBox(this, NoteTextFile::ErrorText(error), MB_OK);
    return false;
}

bool CRtfEdit::VerifyDestin(QIODevice& file)
{
    NoteTextFile::EError error = NoteTextFile::NoError;
    if (NoteTextFile::VerifyDestin(file, ReaderName(), &error))
        return true;
    const QString text = NoteTextFile::ErrorText(error);
    if (!text.isEmpty())
        Platform::MessageBox(this, text, MB_OK);
    return false;
}

void CRtfEdit::ShowLoadMessages(const QStringList& messages)
{
    for (const QString& text : messages) {
        const bool notAllowed = text.startsWith(LoadString(IDS_NOT_ALLOWED));
        Platform::MessageBox(this, text, notAllowed ? MB_OK | MB_SYSTEMMODAL : MB_OK);
    }
}

QString CRtfEdit::ReaderName() const
{
    // The registry holds the setting the main window has; names are kept upper-cased.
    QString name;
    if (!m_registry.QueryString(RegKeys::Root, QStringLiteral("YourName"),
                                TextFormat::kFaceNameBufferSize, &name))
        return QString();
    return name.toUpper();
}

QList<int> CRtfEdit::PrintText(QWidget* owner)
{
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file stays offered: a desktop without a printer has no other way.
    if (!Platform::RunPrintDialog(printer, owner, PD_NOSELECTION | PD_NOPAGENUMS))
        return {};
    printer.setDocName(QCoreApplication::translate("CRtfEdit", "(Untitled)"));
    printer.setFullPage(false); // the painter's origin is the printable area's
    const QList<int> starts = RenderPages(*document(), printer);
    if (starts.isEmpty())
        Platform::MessageBox(owner ? owner : this, LoadString(IDS_PRINT_FAILED),
                             MB_OK | MB_ICONEXCLAMATION);
    return starts;
}

QList<int> CRtfEdit::RenderPages(const QTextDocument& source, QPagedPaintDevice& device)
{
    // The text is laid out anew for the device, at its resolution, in pages of the fixed
    // size, so that no line is cut by the end of a page.
    std::unique_ptr<QTextDocument> doc(source.clone());
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    layout->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    const qreal width = PageWidthTwips * device.logicalDpiX() / 1440.0;
    const qreal height = PageHeightTwips * device.logicalDpiY() / 1440.0;
    doc->setPageSize(QSizeF(width, height));

    const int pages = std::max(doc->pageCount(), 1);
    // The first character of each page is that of the first line whose top lies on it.
    QList<int> starts(pages, doc->characterCount() - 1);
    starts[0] = 0;
    int filled = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && filled + 1 < pages;
         block = block.next()) {
        const QTextLayout* lines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top();
        for (int i = 0; lines && i < lines->lineCount() && filled + 1 < pages; ++i) {
            const QTextLine line = lines->lineAt(i);
            const int page = std::min(int(std::floor((top + line.y()) / height)), pages - 1);
            while (filled < page)
                starts[++filled] = block.position() + line.textStart();
        }
    }

    QPainter painter;
    if (!painter.begin(&device))
        return {};
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        const QRectF rect(0, page * height, width, height);
        painter.save();
        painter.translate(0, -rect.top());
        painter.setClipRect(rect);
        doc->drawContents(&painter, rect);
        painter.restore();
    }
    painter.end();
    return starts;
}
