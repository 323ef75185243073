/*
 * Sizes and guards the (attribute, column) table: Resize fills each new column with every
 * attribute slot, Grow only enlarges, Erase unsizes it, and both accessors check indices before
 * indexing.
 */
#include "columntable.h"

#include "vberror.h"

void ColumnTable::Resize(int lastColumn)
{
    m_sized = true;
    // Resize(-1) leaves zero columns yet counts as sized; columns that stay keep their values.
    m_columns.resize(size_t(std::max(lastColumn + 1, 0)), std::vector<Variant>(size_t(m_lastAttribute + 1)));
}

void ColumnTable::Grow(int lastColumn)
{
    if (!m_sized || lastColumn > UBound())
        Resize(lastColumn);
}

void ColumnTable::Erase()
{
    m_sized = false;
    m_columns.clear();
}

void ColumnTable::check(int attribute, int column) const
{
    // An unsized table throws even for column 0.
    if (!m_sized || attribute < 0 || attribute > m_lastAttribute || column < 0 || column > UBound())
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Tabulix"), QStringLiteral("Subscript out of range"));
}

Variant &ColumnTable::operator()(int attribute, int column)
{
    check(attribute, column);
    return m_columns[size_t(column)][size_t(attribute)];
}

const Variant &ColumnTable::operator()(int attribute, int column) const
{
    check(attribute, column);
    return m_columns[size_t(column)][size_t(attribute)];
}
