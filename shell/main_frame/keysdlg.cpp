/*
 * Fills a two-column list from the command tables' rows while the dialog is constructed, then
 * sizes the list to that content. The order matters: rows first, then column widths, then the
 * minimum size computed from them.
 */
#include "shell/main_frame/keysdlg.h"

#include "commands/commandtable.h"
#include "framework/ui/dialoglayout.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CKeysDlg::CKeysDlg(QWidget *parent) : CDialog(parent)
{
    setObjectName(QStringLiteral("IDD_KEYS"));
    setWindowTitle(QStringLiteral("Keys and Mouse"));
    setModal(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("IDC_KEYS"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Input"), QStringLiteral("Does")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAccessibleName(windowTitle());
    // Passing m_list as parent appends the row and gives the list ownership of it, so the pointer
    // need not be kept.
    for (const commands::KeysPageRow &row : commands::KeysPageRows())
        new QTreeWidgetItem(m_list, {row.input, row.does});
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->setCurrentItem(m_list->topLevelItem(0));

    // Wide enough for both columns, tall enough for most lines; the rest
    // scrolls.
    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height());
    // Adds the frame on both sides, room for a vertical scroll bar and 8 spare pixels: columns of
    // 120 and 300 with a frame of 1 and a bar of 16 make 446.
    const int columns = m_list->columnWidth(0) + m_list->columnWidth(1) + 2 * m_list->frameWidth()
        + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // The width is capped at 1000 so long texts can't force a huge dialog; the height is 24 rows,
    // 432 for rows of 18.
    m_list->setMinimumSize(std::min(columns, 1000), rowHeight * 24);

    auto *ok = dialoglayout::MakeButton(*this, tr("OK"), "IDOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    dialoglayout::FitTitle(*this, *layout);
}
