#pragma once

#include "alarm/AlarmRules.h"
#include "alarm/DateTime.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class CSettings;

/** Where a note's record is read from. Any value other than these two is "installed". */
enum : int32_t
{
    OriginOwn = 0,        ///< the registry list of notes
    OriginArrived = 1,    ///< the user's own exchange file in the shared directory
    OriginInstalled = -1, ///< "boot.ini" of the note directory (the notes shipped with us)
};

/**
 * A window rectangle in screen pixels: left, top, right, bottom, right and bottom
 * exclusive.
 */
struct SRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static SRect FromQRect(const QRect& r)
    {
        return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }
    bool operator==(const SRect&) const = default;
};

/**
 * What a record asks of the note window that holds it. A record without one works on its
 * own, as in tests: no bottom button, no text to write, nothing to tell.
 */
class CNoteRecordOwner
{
public:
    virtual ~CNoteRecordOwner() = default;
    /** True while the note shows a bottom button ("notify sender" or "continue"). */
    virtual bool HasBottomButton() const { return false; }
    /**
     * Writes the note's text to path (the text child's SaveText). False, with the reason
     * in failure, when the text could not be written.
     */
    virtual bool SaveText(const QString& path, QString* failure)
    {
        (void)path;
        (void)failure;
        return true;
    }
    /** After each save: failure is empty when everything was written, else what failed. */
    virtual void SaveOutcome(const QString& failure) { (void)failure; }
    /** The note was deleted: it leaves the main window's list of notes. */
    virtual void RemoveFromList() {}

protected:
    CNoteRecordOwner() = default;
    CNoteRecordOwner(const CNoteRecordOwner&) = default;
    CNoteRecordOwner& operator=(const CNoteRecordOwner&) = default;
};

/**
 * The data of one note and its stored record: every member the note window works with
 * that is not itself a window, the one-line record text, and the operations that read,
 * write, number and remove a note's stored data.
 *
 * Windows that belong to the note (its text child, its bottom buttons, the outline of a
 * column drag) are the note window's; the record reaches them through the hooks below,
 * which the window sets. Without hooks the record works on its own, as in tests.
 *
 * The virtual desktop rectangle is passed in; "screen width" and "screen height" of the
 * record's rules are its right and bottom edges, and its left and top edges stand for 0.
 */
class CNoteRecord : public SAlarmState
{
public:
    /** Width and height of a title in the system font. */
    using TitleMeasurer = std::function<QSize(const QString& title)>;

    /**
     * Sets the construction values; for a number other than -1 also reads the record
     * (LoadRecord) and then takes the reduced or the normal rectangle as m_rcWork.
     * measure gives the title's size for the reduced rectangle; when empty,
     * EstimateTitleSize is used. record, when given, is the record text already read
     * (an arrival's, as the scan found it), so its file is not read again.
     */
    CNoteRecord(CSettings& settings, const QRect& screen, int16_t nId, int32_t nOrigin,
                TitleMeasurer measure = {}, const QString* record = nullptr);
    virtual ~CNoteRecord() = default;
    CNoteRecord(const CNoteRecord&) = delete;
    CNoteRecord& operator=(const CNoteRecord&) = delete;

    /**
     * Reads the record for m_nId and m_nOrigin and takes its fields; sets the text paths.
     * With record given, takes that text instead of reading it.
     */
    void LoadRecord(const QString* record = nullptr);

    /**
     * Takes the fields of a record text: empty fields are skipped, every field that is
     * missing or unreadable gives its fall-back. An empty text changes nothing.
     */
    void ParseRecord(const QString& text);

    /**
     * Writes the record into out. With a non-empty extra text writes the exported form
     * (the sender's name as author, the default background kind instead of 100) followed
     * by "," and extra. Title and author are written so that they read back as one field
     * each: commas, zeros and line ends become spaces, an empty text one space.
     */
    void FormatRecord(QString* out, const QString& extra) const;

    /**
     * Notes the places the note is shown at, once it has been brought onto the screens.
     * From then on, as long as a rectangle stays where it was shown, the record keeps the
     * place it was read with: a start on a smaller screen moves no note for good, and a
     * note comes back to its place when that screen does. A move or a resize by the user
     * stores the new place.
     */
    void KeepStoredPlace();

    /**
     * Writes the text file (through the owner's SaveText) and the record under m_nId. Does
     * nothing once the note is deleted; writes nothing for a negative number. A record
     * that the registry already holds, as read or last written by this note, is not
     * written again. True when the text was written (or had nothing new) and the registry
     * holds the record afterwards; the owner hears of every save that wrote or
     * failed to.
     */
    bool Save();

    /** Forgets which record the registry holds, so that the next Save writes it. */
    void ForgetStoredRecord() { m_strStoredRecord.clear(); }

    /**
     * Gives the note the next number of the counter "nNewId" that nothing uses: no stored
     * record, no file of that name in the note directory, no note of this run. The
     * counter runs from FirstId to 32767 and then starts again at FirstId; when every
     * number is taken the note gets -1 (shown, never saved). True when the counter was
     * written back.
     */
    bool AllocateId();

    /** The first number the counter gives; the notes shipped with the program lie below. */
    static constexpr int16_t FirstId = 10;

    /** True when number id is taken: a stored record, a note file, or a note of this run. */
    bool IsIdTaken(int16_t id) const;

    /**
     * Marks the note deleted, takes it off the owner's list, and removes its record and its
     * text file (a missing file is no error).
     */
    void DeleteNote();

    /**
     * Sets the reduced rectangle's right and bottom from its left and top and the title's
     * size, keeps it inside the screen horizontally, and recomputes m_rcAttractZone.
     */
    void ComputeReducedRect();

    /** The screen the rules keep the note on. */
    QRect Screen() const { return m_rcScreen; }
    void SetScreen(const QRect& screen) { m_rcScreen = screen; }

    /**
     * The title size used when no measurer is given: 7 pixels per character and 16
     * pixels high, the size of the usual 9-point desktop font. The note window gives the
     * real measure of its system font.
     */
    static QSize EstimateTitleSize(const QString& title);

    /** The note text file of number id in folder dir: dir + "/NOTE" + id. */
    static QString TextFilePath(const QString& dir, int16_t id);

    /** Replaces the title measure (for instance when the system font changes). */
    void SetTitleMeasurer(TitleMeasurer measure);

    CSettings& Settings() const { return m_settings; }

    /** The note window that holds the record (not owned); none: the record is alone. */
    void SetOwner(CNoteRecordOwner* owner) { m_pOwner = owner; }

    // The note's data. Flags are 32-bit integers; any non-zero value counts as set.
    int16_t m_nSizePasses = 0;
    int32_t m_bMoved = 0;
    int32_t m_bGroupDrag = 0;
    int32_t m_bReduced = 0;
    SRect m_rcReduced;
    SRect m_rcAttractZone;
    SRect m_rcWork;
    SRect m_rcNormal;
    /** The rectangles as the record gave them, before they were brought onto a screen. */
    SRect m_rcStoredNormal;
    QPoint m_ptStoredReduced;
    /** Where they were shown first; see KeepStoredPlace. */
    SRect m_rcShownNormal;
    QPoint m_ptShownReduced;
    bool m_bStoredPlaceKept = false;
    int32_t m_bDragging = 0;
    QPoint m_ptGrabOffset;
    int32_t m_bSnapped = 0;
    QPoint m_ptPress;
    int32_t m_bClickPending = 0;
    uint32_t m_dwClickTick = 0;
    int32_t m_bDeleted = 0;
    int32_t m_nOrigin = OriginOwn;
    QString m_strSourceTextPath;
    QString m_szSourceKey;
    int16_t m_nId = -1;
    int32_t m_bChildPending = 0;
    /** Where the text child lies, in client coordinates. */
    SRect m_rcChild;
    // The alarm's fields (m_bAlarmOn, m_dtAlarm, ...) are those of SAlarmState.
    int32_t m_bReportCreateNow = 1;
    int32_t m_bWindowsEndRing = 0;
    int32_t m_bWindowsStartRing = 0;
    /** Numbers of the sender's note for the notifications (16-bit values); 0 = none. */
    int32_t m_nNotifyReceivedId = 0;
    int32_t m_nNotifyReadId = 0;
    int32_t m_nWithBackgroundId = 0;
    /** Seconds a received note is shown before it goes; -1 = not temporary. */
    int16_t m_nDisplaySeconds = -1;
    int32_t m_bStroked = 0;
    QString m_strAuthor;
    QString m_strTextPath;
    int32_t m_bClosed = 0;
    CDateTime m_dtMoment;
    int32_t m_bConfidential = 0;
    int32_t m_bCreating = 0;
    int32_t m_bHelpMode = 0;
    /** The title; never empty (" " when none) and without commas. */
    QString m_strResume;
    /** 0 = none, 1 = the note's own colour, 100 = follow the default background. */
    int16_t m_nBgKind = 100;
    /** Colour as 0x00BBGGRR. */
    uint32_t m_crBg = 0;

private:
    bool HasBottomButton() const { return m_pOwner && m_pOwner->HasBottomButton(); }
    QString FetchRecordText() const;
    /** True when record says what the registry holds under m_nId. */
    bool IsStoredRecord(const QString& record) const;

    CSettings& m_settings;
    QRect m_rcScreen;
    TitleMeasurer m_fnMeasureTitle;
    CNoteRecordOwner* m_pOwner = nullptr;
    /** The record the registry holds under m_nId, as read or last written; empty if unknown. */
    QString m_strStoredRecord;
};
