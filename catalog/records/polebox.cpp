#include "records/polebox.h"

#include "common/utility.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QLineEdit>
#include <QListView>

namespace {

constexpr int kLayoutBatch = 20000;

}  // namespace

// The items of a box's list, appended a part at a time while it is read; the mark that
// more is coming stands last and cannot be chosen.
class SeznamPole : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size()) + (m_mark ? 1 : 0);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return index.row() < m_items.size() ? m_items[index.row()] : PoleBox::ZnackaCteni();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (index.isValid() && index.row() >= m_items.size())
            return Qt::NoItemFlags;
        return QAbstractListModel::flags(index);
    }

    const QStringList &items() const { return m_items; }
    void set(const QStringList &items, bool mark)
    {
        beginResetModel();
        m_items = items;
        m_mark = mark;
        endResetModel();
    }
    void append(const QStringList &items)
    {
        if (items.isEmpty())
            return;
        beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size()) - 1);
        m_items += items;
        endInsertRows();
    }
    void dropMark()
    {
        if (!m_mark)
            return;
        beginRemoveRows({}, int(m_items.size()), int(m_items.size()));
        m_mark = false;
        endRemoveRows();
    }

private:
    QStringList m_items;
    bool m_mark = false;
};

PoleBox::PoleBox(TypPole typ, QWidget *parent) : QComboBox(parent), m_typ(typ)
{
    setModel(new SeznamPole(this));
    // However the list closes (a choice, Escape, a click elsewhere), its window hides.
    view()->window()->installEventFilter(this);
}

QString PoleBox::ZnackaCteni()
{
    return QString(QChar(0x2026));
}

SeznamPole *PoleBox::seznam() const
{
    return static_cast<SeznamPole *>(model());
}

void PoleBox::showPopup()
{
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

bool PoleBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == view()->window())
        Q_EMIT seznamZavren();
    return QComboBox::eventFilter(watched, event);
}

void PoleBox::keepText(const std::function<void()> &change)
{
    const QString kept = currentText();
    const int at = lineEdit() ? lineEdit()->cursorPosition() : 0;
    change();
    if (currentText() != kept) {
        setEditText(kept);
        if (lineEdit())
            lineEdit()->setCursorPosition(at);
    }
}

void PoleBox::NastavSeznam(const QStringList &values)
{
    m_cte = false;
    keepText([&] { seznam()->set(values, false); });
}

void PoleBox::ZacniCteni()
{
    m_predtim = seznam()->items();
    m_cte = true;
    keepText([&] { seznam()->set({}, true); });
}

void PoleBox::PridejCtene(const QStringList &values)
{
    if (!m_cte)
        return;
    const int before = count();
    keepText([&] { seznam()->append(values); });
    // The open list was sized for the items it had: it grows to a screen's worth.
    if (before < maxVisibleItems() && count() > before && view()->isVisible())
        QComboBox::showPopup();
}

void PoleBox::DokonciCteni(bool keepIfEmpty)
{
    if (!m_cte)
        return;
    m_cte = false;
    if (keepIfEmpty && seznam()->items().isEmpty())
        keepText([&] { seznam()->set(std::exchange(m_predtim, {}), false); });
    else
        keepText([&] { seznam()->dropMark(); });
    m_predtim.clear();
}

void PoleBox::ZrusCteni()
{
    DokonciCteni(true);
}

PoleBox *NovyPoleBox(QWidget &parent, TypPole typ, int textLength, QObject &window,
                     std::function<void(PoleBox &)> beforePopup)
{
    auto *box = new PoleBox(typ, &parent);
    box->setObjectName(QStringLiteral("cmb"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (auto *list = qobject_cast<QListView *>(box->view())) {
        list->setUniformItemSizes(true);
        // A list of a million values is laid out a part at a time while the window
        // answers, not in one turn.
        list->setLayoutMode(QListView::Batched);
        list->setBatchSize(kLayoutBatch);
    }
    if (textLength > 0 && typ == TypPole::Text)
        box->lineEdit()->setMaxLength(textLength);
    HlidejDelkuBoxu(*box->lineEdit());
    // A box holds one line: lines pasted into it are joined with blanks, so that what it
    // stores is what it shows.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [edit = box->lineEdit()](const QString &text) {
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return;
        const int cursor = edit->cursorPosition() - int(text.left(edit->cursorPosition()).count(QLatin1String("\r\n")));
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
        edit->setText(line.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        edit->setCursorPosition(cursor);
    });
    box->beforePopup = [box, beforePopup = std::move(beforePopup)] { beforePopup(*box); };
    box->installEventFilter(&window);
    box->lineEdit()->installEventFilter(&window);
    return box;
}
