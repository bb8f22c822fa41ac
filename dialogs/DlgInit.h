#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

/**
 * "Plumtak initialization...": asks at the first run for the short name, the real name
 * and the shared directory. Values already known are shown and cannot be changed.
 */
class CDlgInit : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgInit(QWidget* parent = nullptr);

    /** In: the stored values; out: the values typed. */
    QString m_strName;
    QString m_strRealName;
    QString m_strSharedDir;
    /** Out: 1 when a shared directory was given, else 0. */
    int16_t m_nNetConfigured = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBrowse();

    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pRealName = nullptr;
    QLineEdit* m_pSharedDir = nullptr;
    QPushButton* m_pBrowse = nullptr;
    bool m_bInitialised = false;
};
