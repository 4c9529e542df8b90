// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QDialog>
#include <QRadioButton>

class Prompter;
class QLineEdit;

// Asks what to export and where: this tab or every tab the user may see, into a file whose
// extension (.xlsx or .csv) gives the format.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(Prompter &prompter, const QString &suggestedPath, QWidget *parent = nullptr);

    QString path() const;
    bool everyTab() const;

    QRadioButton *optThisTab() const { return m_optThisTab; }
    QRadioButton *optEveryTab() const { return m_optEveryTab; }
    QLineEdit *txtFile() const { return m_txtFile; }

    void accept() override;

private:
    void browse();

    Prompter &m_prompter;
    QRadioButton *m_optThisTab;
    QRadioButton *m_optEveryTab;
    QLineEdit *m_txtFile;
    QString m_replaceAgreed; // a path whose replacement the user has agreed to
};
