// Veltrix — KPI dashboard for small businesses.
#include "exportdialog.h"

#include "common/prompter.h"
#include "report/gridexport.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString WorkbookFilter = u"Excel workbook (*.xlsx)"_s;
const QString CsvFilter = u"Comma-separated values (*.csv)"_s;
} // namespace

ExportDialog::ExportDialog(Prompter &prompter, const QString &suggestedPath, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_optThisTab(new QRadioButton(u"&This tab"_s, this))
    , m_optEveryTab(new QRadioButton(u"&Every tab I may see"_s, this))
    , m_txtFile(new QLineEdit(suggestedPath, this))
{
    setObjectName(u"frmExport"_s);
    setWindowTitle(u"Export"_s);
    m_optThisTab->setChecked(true);
    m_txtFile->setObjectName(u"txtFile"_s);
    m_txtFile->setMinimumWidth(360);
    auto *browse = new QPushButton(u"&Browse…"_s, this);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    auto *fileLabel = new QLabel(u"&File:"_s, this);
    fileLabel->setBuddy(m_txtFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_txtFile, 1);
    fileRow->addWidget(browse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"E&xport"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_optThisTab);
    layout->addWidget(m_optEveryTab);
    layout->addLayout(fileRow);
    layout->addWidget(buttons);
}

QString ExportDialog::path() const
{
    return m_txtFile->text().trimmed();
}

bool ExportDialog::everyTab() const
{
    return m_optEveryTab->isChecked();
}

void ExportDialog::browse()
{
    QString filter = path().endsWith(u".csv"_s, Qt::CaseInsensitive) ? CsvFilter : WorkbookFilter;
    QString chosen = QFileDialog::getSaveFileName(this, u"Export"_s, path(),
                                                  WorkbookFilter + u";;"_s + CsvFilter, &filter);
    if (chosen.isEmpty())
        return;
    // The chosen filter gives the format when the name has no extension of its own.
    if (!GridExport::formatOf(chosen))
        chosen += filter == CsvFilter ? u".csv"_s : u".xlsx"_s;
    m_txtFile->setText(chosen);
    // The file dialog has asked already whether an existing file may be replaced.
    m_replaceAgreed = chosen;
}

void ExportDialog::accept()
{
    if (path().isEmpty() || !GridExport::formatOf(path())) {
        m_prompter.message(u"Name a file ending in .xlsx (Excel workbook) or .csv "
                           u"(comma-separated values)."_s,
                           u"Export"_s, Prompter::Icon::Exclamation);
        return;
    }
    if (QFileInfo(path()).isDir()) {
        m_prompter.message(u"%1 is a folder. Name a file in it."_s.arg(path()), u"Export"_s,
                           Prompter::Icon::Exclamation);
        return;
    }
    if (QFileInfo::exists(path()) && path() != m_replaceAgreed &&
        m_prompter.message(u"%1 already exists.\r\nDo you want to replace it?"_s.arg(path()),
                           u"Export"_s, Prompter::Icon::Exclamation,
                           Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    QDialog::accept();
}
