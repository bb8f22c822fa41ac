#pragma once

#include <QDialog>

#include <cstdint>

/**
 * A dialog that is open at most once in the whole program. Opening a second one while
 * another holds the program-wide flag shows "Can't display more than one of this dialog
 * box at the same time." and ends it as cancelled at once, without touching the open
 * one's flag; exec() then returns Rejected without entering an event loop.
 */
class CDlgSingle : public QDialog
{
    Q_OBJECT
public:
    int exec() override;
    void setVisible(bool visible) override;
    /** Ends with OK, giving the flag back. */
    void accept() override;
    /** Ends as cancelled, giving the flag back. */
    void reject() override;

    /** 1 when this instance was refused because another one was open. */
    int32_t m_bRefused = 0;

protected:
    /**
     * openFlag is the dialog class's program-wide "open" flag. With a parent the dialog is
     * modal to the parent's window alone.
     */
    CDlgSingle(int32_t& openFlag, QWidget* parent);
    /** A dialog destroyed while open gives its flag back. */
    ~CDlgSingle() override;

    /** The dialog's own initialisation, run once it is sure to open. */
    virtual void OnInitDialog() = 0;

private:
    /** False when this instance is refused (and has already ended as cancelled). */
    bool Initialise();
    void EndOpen();

    int32_t& m_rOpenFlag;
    bool m_bHoldsFlag = false;
    bool m_bInitialised = false;
};
