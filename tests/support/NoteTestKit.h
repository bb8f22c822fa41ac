#pragma once

#include "app/MainWindow.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

/**
 * A running program inside the test process: a private world, a registry with a user
 * (so no first-run dialog), scripted message boxes, and a main window built on them.
 */
class CNoteTestKit
{
public:
    CNoteTestKit();
    ~CNoteTestKit();

    /** Stores a note record under its number, as an earlier run would have. */
    void StoreRecord(int id, const QString& record);
    /**
     * The record of an own note with its own light yellow background, no alarm, at the
     * normal rectangle and the reduced corner, in the state (1 reduced, 4096 locked...).
     */
    static QString NoteRecord(const QRect& normal, const QPoint& reduced, int state,
                              const QString& title);
    /** The stored record of a note; empty when there is none. */
    QString StoredRecord(int id) const;

    /** Builds the main window (after StoreRecord calls); false when it failed. */
    bool Start();
    /** Runs the start-up tick now rather than after 3.5 s, and what it left queued. */
    void StartUpTick();

    /**
     * Answers the next title prompt: with text typed and OK, or, when cancel is set,
     * with "Cancel creation". Runs from the prompt's own event loop.
     */
    void AnswerNextTitlePrompt(const QString& text, bool cancel = false);
    /** Clears every dialog's program-wide "open" flag, as at the start of a run. */
    static void ResetDialogFlags();

    /** True when the last scheduled title prompt was seen and answered. */
    bool m_bPromptAnswered = false;

    CTestEnv m_env;
    CScriptedAnswerer m_answerer;
    std::unique_ptr<CMainWindow> m_pMain;
};
