/*
 * Builds the add-stock dialog and keeps it in step with an AddStockSheetModel that it owns. The
 * constructor lays out a header, the search box, a stacked results area and a footer, then routes
 * the field's edits, Return, the clear button and row clicks into the model, and the model's
 * changed() into sync(). sync() rewrites every widget from the model's current state, so the view
 * keeps no copy of the search, selection or add state. Up and Down on the field are caught by an
 * event filter and become selection moves. done() dismisses the model on its first call and
 * ignores later ones, whichever way the dialog closes.
 */
#include "AddStockView.h"

#include "AddStockResultList.h"
#include "AddStockSearchBox.h"
#include "AddStockSheetModel.h"
#include "PlainSymbolButton.h"
#include "SymbolLabel.h"
#include "ui/ProminentButton.h"

#include "ui/kit/KestrionLabel.h"

#include "ui/OverlayScrollBar.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Given the appearance flag, returns the secondary label colour for it; passed to labels and
// symbols built below.
const SymbolLabel::ColorForAppearance secondary = [](bool dark) { return Theme::label(Theme::Label::secondary, dark); };

/// A face of the results area: its lines stacked and centred in the whole area.
class CentredFace final : public QWidget
{
public:
    explicit CentredFace(int spacing)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(spacing);
        // Widgets go between these two equal stretches, so the stacked lines sit in the vertical
        // middle of the face.
        m_layout->addStretch(1);
        m_layout->addStretch(1);
    }

    template<typename W>
    W *add(W *widget)
    {
        // The trailing stretch is always the last item, so count() - 1 inserts just before it and
        // keeps widgets in the order they were added: with two widgets the items are stretch, w1,
        // w2, stretch, count() is 4, and the third widget goes in at index 3.
        m_layout->insertWidget(m_layout->count() - 1, widget, 0, Qt::AlignHCenter);
        return widget;
    }

    KestrionLabel *addText(const QString &text, const QFont &font)
    {
        // Centred and word-wrapped so a long message breaks into lines within the face instead of
        // widening it.
        auto *label = add(new KestrionLabel(text, font, secondary));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    }

private:
    QVBoxLayout *m_layout;
};

/// A symbol followed by its title, as in the prompt's list of what can be searched for.
QWidget *labelWithSymbol(const QString &symbolName, const QString &title)
{
    auto *label = new QWidget;
    auto *layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new SymbolLabel(symbolName, 11, secondary));
    layout->addWidget(new KestrionLabel(title, Theme::font(Theme::TextStyle::caption), secondary));
    return label;
}

/// The rounded box behind the result list.
class ResultListBox final : public QWidget
{
protected:
    // Fills the whole widget with a rounded rectangle and no outline, choosing the fill for the
    // current appearance on each paint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool dark = Theme::isDark(this);
        painter.setBrush(Theme::material::addSheetResultsFill(dark));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

// The model is parented to the dialog, so it is destroyed with it; the debounce and the check
// timers are handed straight on to the model.
AddStockView::AddStockView(WatchlistStore &store, StockSearchService &searchService, StockQuoteProvider &quoteProvider,
                           QWidget *parent, std::unique_ptr<SearchDebounce> debounce,
                           std::shared_ptr<HttpTimers> checkTimers)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_model(new AddStockSheetModel(store, searchService, quoteProvider, std::move(debounce), std::move(checkTimers),
                                     this))
{
    setObjectName(QStringLiteral("addStockSheet"));
    setWindowTitle(QStringLiteral("添加股票"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(Theme::metrics::sheetSectionSpacing);
    layout->addWidget(buildHeader());
    m_searchBox = new AddStockSearchBox;
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    layout->addWidget(m_searchBox);
    // Stretch factor 1: the results area takes all the height left over by the header, search box
    // and footer.
    layout->addWidget(buildResultsArea(), 1);
    layout->addWidget(buildFooter());

    QLineEdit *field = m_searchBox->field();
    // Lets eventFilter() see the field's key presses before the field does.
    field->installEventFilter(this);
    // textEdited is emitted only for edits by the user, not for clear() or setText(), which is why
    // the clear button below has to pass the empty query to the model itself.
    connect(field, &QLineEdit::textEdited, m_model, &AddStockSheetModel::setQuery);
    // Return always asks; the model itself ignores it when nothing can be added or an add is
    // already running.
    connect(field, &QLineEdit::returnPressed, m_model, &AddStockSheetModel::addSelectedStock);
    connect(m_searchBox->clearButton(), &QAbstractButton::clicked, this, [this, field] {
        field->clear();
        m_model->setQuery(QString());
    });
    connect(m_resultList, &AddStockResultList::rowClicked, m_model, &AddStockSheetModel::select);
    connect(m_model, &AddStockSheetModel::changed, this, &AddStockView::sync);
    // accept() goes through done(), so a finished add also dismisses the model.
    connect(m_model, &AddStockSheetModel::added, this, &QDialog::accept);
    // Shows the empty model's state at once, before the model has emitted any change.
    sync();
}

AddStockView::~AddStockView() = default;

QWidget *AddStockView::buildHeader()
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::metrics::textStackSpacing);
    titles->addWidget(new KestrionLabel(QStringLiteral("添加股票"),
                                        Theme::font(Theme::TextStyle::title2, QFont::DemiBold), Theme::Label::primary));
    titles->addWidget(new KestrionLabel(QStringLiteral("支持中文名称、拼音首字母和股票代码搜索"),
                                        Theme::font(Theme::TextStyle::body), secondary));
    layout->addLayout(titles);
    layout->addStretch(1);

    m_closeButton = new PlainSymbolButton(QStringLiteral("xmark.circle.fill"), 16);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    // reject() also ends in done(), so closing here dismisses the model too.
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_closeButton, 0, Qt::AlignTop);
    return header;
}

QWidget *AddStockView::buildResultsArea()
{
    m_resultsArea = new QStackedWidget;
    m_resultsArea->setObjectName(QStringLiteral("resultsArea"));

    auto *prompt = new CentredFace(12);
    prompt->add(new SymbolLabel(QStringLiteral("text.magnifyingglass"), 30, secondary));
    prompt->addText(QStringLiteral("输入关键词查找股票"), Theme::font(15, QFont::Medium));
    auto *kinds = new QWidget;
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    kindsLayout->setSpacing(18);
    kindsLayout->addWidget(labelWithSymbol(QStringLiteral("character.cursor.ibeam"), QStringLiteral("中文名称")));
    kindsLayout->addWidget(labelWithSymbol(QStringLiteral("textformat.abc"), QStringLiteral("拼音首字母")));
    kindsLayout->addWidget(labelWithSymbol(QStringLiteral("number"), QStringLiteral("股票代码")));
    prompt->add(kinds);
    m_promptFace = prompt;

    auto *error = new CentredFace(10);
    // Kept so sync() can swap the symbol between a network error and an unknown stock.
    m_errorSymbol = new SymbolLabel(QStringLiteral("wifi.exclamationmark"), 26, secondary);
    error->add(m_errorSymbol);
    // Starts empty; sync() fills it with the model's error message.
    m_errorText = error->addText(QString(), Theme::font(Theme::TextStyle::body));
    m_errorText->setObjectName(QStringLiteral("errorLabel"));
    error->addText(QStringLiteral("仍可直接输入正确的股票代码后添加。"), Theme::font(Theme::TextStyle::caption));
    m_errorFace = error;

    auto *noMatch = new CentredFace(8);
    noMatch->add(new SymbolLabel(QStringLiteral("magnifyingglass"), 26, secondary));
    noMatch->addText(QStringLiteral("没有找到相关股票"), Theme::font(Theme::TextStyle::body));
    noMatch->addText(QStringLiteral("可以尝试完整名称、每个字的拼音首字母或股票代码"),
                     Theme::font(Theme::TextStyle::caption));
    m_noMatchFace = noMatch;

    auto *box = new ResultListBox;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_resultScroller = new QScrollArea;
    m_resultScroller->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, and with horizontal scrolling off the rows never
    // scroll sideways.
    m_resultScroller->setWidgetResizable(true);
    m_resultScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field's arrow keys move through the results; a stop here would be blank.
    m_resultScroller->setFocusPolicy(Qt::NoFocus);
    m_resultList = new AddStockResultList;
    m_resultList->setObjectName(QStringLiteral("resultList"));
    auto *listHolder = new QWidget;
    auto *holderLayout = new QVBoxLayout(listHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_resultList);
    // The stretch under the list keeps a short list at the top of the box rather than spread over
    // its height.
    holderLayout->addStretch(1);
    m_resultScroller->setWidget(listHolder);
    OverlayScrollBar::install(m_resultScroller);
    listHolder->setAutoFillBackground(false);
    boxLayout->addWidget(m_resultScroller);

    // The pages are added in the order of the model's Face values; the list box has no member of
    // its own, so sync() reaches it by its index, 3.
    m_resultsArea->addWidget(m_promptFace);
    m_resultsArea->addWidget(m_errorFace);
    m_resultsArea->addWidget(m_noMatchFace);
    m_resultsArea->addWidget(box);
    return m_resultsArea;
}

QWidget *AddStockView::buildFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KestrionLabel(QStringLiteral("搜索结果来自腾讯财经，添加后会立即获取最新行情。"),
                                        Theme::font(Theme::TextStyle::caption), secondary));
    layout->addStretch(1);

    m_cancelButton = new QPushButton(QStringLiteral("取消"));
    // Keeps this button from becoming the dialog's default button, which Return in the field would
    // otherwise press.
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setFont(Theme::font(Theme::TextStyle::body));
    m_cancelButton->setMinimumSize(64, 28);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_cancelButton);

    m_addButton = new ProminentButton(QStringLiteral("添加"));
    m_addButton->setMinimumWidth(64);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setFixedHeight(28);
    connect(m_addButton, &QPushButton::clicked, m_model, &AddStockSheetModel::addSelectedStock);
    layout->addWidget(m_addButton);
    return footer;
}

// Each call rewrites every widget from the model, whatever changed, so the order in which model
// changes arrive does not matter.
void AddStockView::sync()
{
    const AddStockSheetModel &model = *m_model;
    // The box is told whether a search is running and whether any text is typed.
    m_searchBox->setAccessory(model.isSearching(), !model.query().isEmpty());
    // With no error the label is emptied, so a cleared error leaves no stale text behind.
    m_errorText->setText(model.errorMessage().value_or(QString()));
    // A stock the services do not know is no fault of the network.
    m_errorSymbol->setSymbol(model.errorMessage() == AddStockSheetModel::unknownStockMessage
                                 ? QStringLiteral("magnifyingglass")
                                 : QStringLiteral("wifi.exclamationmark"));
    m_resultList->setResults(model.results(), model.selectedID());
    switch (model.face()) {
    case AddStockSheetModel::Face::prompt: m_resultsArea->setCurrentWidget(m_promptFace); break;
    case AddStockSheetModel::Face::error: m_resultsArea->setCurrentWidget(m_errorFace); break;
    case AddStockSheetModel::Face::noMatch: m_resultsArea->setCurrentWidget(m_noMatchFace); break;
    // Index 3 is the result list box, the last page added in buildResultsArea().
    case AddStockSheetModel::Face::results: m_resultsArea->setCurrentIndex(3); break;
    }
    // The label reads differently while an add runs; the button's width hint depends on that text.
    m_addButton->setText(model.isAdding() ? QStringLiteral("添加中…") : QStringLiteral("添加"));
    m_addButton->setEnabled(model.canAdd());
    // The new text may change the button's size hint, so the layout is told to ask for it again.
    m_addButton->updateGeometry();
}

// Finds the selected row by a linear search of the results; with nothing selected, or an id not
// among them, nothing scrolls.
void AddStockView::scrollSelectionIntoView()
{
    const QList<StockSearchResult> &results = m_model->results();
    for (int row = 0; row < results.size(); ++row) {
        if (m_model->selectedID() == results.at(row).id()) {
            const QRect rect = m_resultList->rowRect(row);
            // rowRect() is in the list's coordinates; adding the list's y converts it to the
            // holder's, which ensureVisible() works in. The margin is half the row's height plus
            // the inset around its centre, so a 40-pixel row keeps all 40 pixels and the inset on
            // each side visible.
            m_resultScroller->ensureVisible(rect.center().x(), m_resultList->y() + rect.center().y(), 0,
                                            rect.height() / 2 + AddStockResultList::inset);
            return;
        }
    }
}

void AddStockView::focusSearchField()
{
    // Given on the next turn, after whatever took it on activation.
    QTimer::singleShot(0, m_searchBox->field(),
                       [field = m_searchBox->field()] { field->setFocus(Qt::OtherFocusReason); });
}

void AddStockView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    // The window colour goes down first so the wash, which may be translucent, lies over an opaque
    // base.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), Theme::material::addSheetWash(dark));
    painter.setPen(Theme::label(Theme::Label::quaternary, dark));
    // Inset by half a pixel so the 1-pixel border falls on whole pixels just inside the edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void AddStockView::showEvent(QShowEvent *event)
{
    // Centred over the parent's top-level window before it is shown; without a parent the dialog
    // keeps the position it was given.
    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        move(host->geometry().center() - rect().center());
    QDialog::showEvent(event);
    focusSearchField();
}

bool AddStockView::event(QEvent *event)
{
    // The field gets the focus back each time the sheet becomes the active window again, not only
    // when first shown.
    if (event->type() == QEvent::WindowActivate)
        focusSearchField();
    return QDialog::event(event);
}

bool AddStockView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox->field() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Up and Down on the field are taken; returning true keeps them from the field, and
        // every other key goes on to it unchanged.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            m_model->moveSelection(key->key() == Qt::Key_Down ? 1 : -1);
            scrollSelectionIntoView();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddStockView::done(int result)
{
    // A sheet goes away once, whichever of close, cancel, Escape or a finished add comes first,
    // and takes the add it was still checking with it.
    if (m_dismissed)
        return;
    // Set before dismiss() and QDialog::done(), so a call to done() nested inside either returns
    // at once.
    m_dismissed = true;
    m_model->dismiss();
    QDialog::done(result);
}
