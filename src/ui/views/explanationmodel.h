// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "drilldown/explanation.h"

#include <QAbstractItemModel>

#include <memory>

// A figure's explanation as a tree for a view: the item, its date, its reference or formula
// and its amount, right-aligned as the grids write it. The sort role holds what each column
// sorts by (dates as dates, amounts as numbers).
class ExplanationModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { ItemColumn, DateColumn, DetailColumn, AmountColumn, ColumnCount };
    static constexpr int SortRole = Qt::UserRole;

    explicit ExplanationModel(Explanation explanation, QObject *parent = nullptr);
    ~ExplanationModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    struct Item;

private:
    const Item *itemAt(const QModelIndex &index) const;

    std::unique_ptr<Explanation> m_tree;
    std::unique_ptr<Item> m_root;
};
