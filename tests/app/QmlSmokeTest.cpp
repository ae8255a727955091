#include "AppContext.h"
#include "ScreenshotRun.h"
#include "platform/ScriptedPlatformServices.h"
#include "screens/ClientsModel.h"
#include "screens/OnboardingModel.h"
#include "screens/ProductionListModel.h"
#include "screens/ProductionScanModel.h"
#include "screens/RecordListModel.h"
#include "shell/QmlSetup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QtQml/QQmlExtensionPlugin>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

Q_IMPORT_QML_PLUGIN(WycenixPlugin)

namespace wycenix {
namespace {

QStringList g_warnings;

// Any warning of the QML engine or Qt Quick counts as a failure of the screen that caused it.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Qt's own note when a list shrinks while a row beyond its new end was still being built in
    // the background for the scroll buffer; the row is simply not built (it depends on timing).
    if (message.startsWith(QLatin1String("DelegateModel::cancel: index out range")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

class QmlSmoke : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    // The whole interface on a real core in a temporary per-user folder; `workspace` empty for a
    // first start without one.
    QQuickWindow* open(const QString& workspace)
    {
        CoreContext core;
        core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
        core.nowMs = [] { return std::int64_t{1734220800000}; };
        m_context = std::make_unique<AppContext>(std::move(core), m_platform,
                                                 AppContext::Options{workspace, {}, false});
        prepareQml(m_engine);
        m_engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(m_context.get())}});
        m_engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
        if (m_engine.rootObjects().isEmpty())
            return nullptr;
        m_context->start();
        // The frame shows at once; the stores are read on workers.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_context->started(); }));
        return qobject_cast<QQuickWindow*>(m_engine.rootObjects().first());
    }

    // The offer list in the smallest window, shown and active, as the user has it.
    QQuickWindow* openOffersInSmallWindow(const QString& workspace)
    {
        QQuickWindow* window = open(workspace);
        if (window == nullptr)
            return nullptr;
        window->resize(1024, 680);
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        m_context->router()->navigate(QStringLiteral("/offers"));
        expectCleanFrame(*window, "offers");
        return window;
    }

    void expectCleanFrame(QQuickWindow& window, const std::string& what)
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.grabWindow().isNull()) << what;
        EXPECT_TRUE(g_warnings.isEmpty()) << what << ": " << g_warnings.join(u'\n').toStdString();
        g_warnings.clear();
    }

    // A draft with a quoted PDF, a STEP-paired PDF and a STEP-only drawing, and a sent offer in
    // EUR with transport and a discount; the routes of both.
    std::vector<std::string> seedOffers()
    {
        OfferStore& offers = m_context->offers();
        std::vector<std::string> routes;
        for (const char* title : {"Wałki", "Korpusy"}) {
            NewOfferInput input;
            input.title = title;
            const Result<Offer> created = offers.createOffer(input);
            EXPECT_TRUE(created) << (created ? "" : created.error());
            if (!created)
                return routes;
            const QString folder =
                m_root.path() + QStringLiteral("/wyceny/") + QString::fromStdString(created.value().folder);
            for (const char* name : {"a.pdf", "a.step", "b.pdf", "c.stp"}) {
                QFile file(folder + u'/' + QString::fromLatin1(name));
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("x");
            }
            Offer offer = *offers.refreshOfferComponents(created.value().id).value();
            offer.components[0].status = kComponentQuoted;
            if (routes.size() == 1) {
                offer.status = kOfferSent;
                offer.currency = "EUR";
                offer.exchangeRate = 4.25;
                offer.shippingFlat = 120;
                offer.discountPct = 5;
                offer.notes = "Materiał klienta";
            }
            EXPECT_TRUE(offers.saveOffer(offer));
            routes.push_back("/offers/" + offer.id);
        }
        return routes;
    }

    // Clicks the middle of an item of the window, as the user would.
    static void click(QQuickWindow& window, QQuickItem& item)
    {
        const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Types into the item that has the keyboard focus, one key press per character.
    static void type(QQuickWindow& window, const QString& text)
    {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    // Items made by repeaters are found through the item tree, not the object tree.
    static QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& prefix)
    {
        QList<QQuickItem*> found;
        if (root->objectName().startsWith(prefix))
            found.append(root);
        for (QQuickItem* child : root->childItems())
            found.append(itemsNamed(child, prefix));
        return found;
    }

    // The editor of component `index` of the seeded draft in a window of `size`, shown and active.
    ComponentEditorModel* openEditor(QQuickWindow& window, const std::string& offerRoute, int index,
                                     QSize size = {1024, 680})
    {
        const Offer offer = *m_context->offers().offerById(offerRoute.substr(std::string("/offers/").size()));
        window.resize(size);
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        m_context->router()->navigate(QString::fromStdString(
            offerRoute + "/c/" + offer.components[static_cast<std::size_t>(index)].id));
        expectCleanFrame(window, "editor");
        return editorModel(window);
    }

    static ComponentEditorModel* editorModel(QQuickWindow& window)
    {
        QCoreApplication::processEvents();
        auto* screen = window.findChild<QObject*>(QStringLiteral("componentEditorScreen"));
        return screen == nullptr ? nullptr : screen->property("vm").value<ComponentEditorModel*>();
    }

    // The text field of the editor's number field captioned `caption`.
    static QQuickItem* numberField(QQuickWindow& window, const QString& caption)
    {
        const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            if (item->property("caption").toString() == caption && item->property("field").isValid())
                return item->property("field").value<QQuickItem*>();
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = find(child))
                    return found;
            }
            return nullptr;
        };
        return find(window.contentItem());
    }

    // What the user reads at the focused item: a number field's caption, else its text.
    static QString focusedLabel(QQuickWindow& window)
    {
        QQuickItem* focused = window.activeFocusItem();
        if (focused == nullptr)
            return {};
        if (focused->parentItem() != nullptr && focused->parentItem()->property("field").isValid())
            return focused->parentItem()->property("caption").toString();
        return focused->property("text").toString();
    }

    QTemporaryDir m_root;
    ScriptedPlatformServices m_platform;
    std::unique_ptr<AppContext> m_context; // outlives the engine that shows it
    QQmlApplicationEngine m_engine;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(QmlSmoke, EveryRouteOpensWithoutWarnings)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::vector<std::string> offerRoutes = seedOffers();
    for (const std::string& route : offerRoutes) {
        m_context->router()->navigate(QString::fromStdString(route));
        expectCleanFrame(*window, route);
        m_context->router()->navigate(QString::fromStdString(route + "/print"));
        expectCleanFrame(*window, route + "/print");
        // Every component's editor: a PDF, a PDF with its model, a STEP-only drawing.
        const Offer offer = *m_context->offers().offerById(route.substr(std::string("/offers/").size()));
        for (const OfferComponent& component : offer.components) {
            const std::string editor = route + "/c/" + component.id;
            m_context->router()->navigate(QString::fromStdString(editor));
            expectCleanFrame(*window, editor);
            for (const char* shown : {"modelShown", "drawingExpanded"}) {
                QObject* screen = window->findChild<QObject*>(QStringLiteral("componentEditorScreen"));
                ASSERT_NE(screen, nullptr) << editor;
                screen->setProperty(shown, true);
                expectCleanFrame(*window, editor + "#" + shown);
            }
        }
    }
    const char* routes[] = {"/",
                            "/onboarding",
                            "/dashboard",
                            "/statistics",
                            "/offers",
                            "/offers/OF1",
                            "/offers/OF1/print",
                            "/offers/OF1/c/C1",
                            "/production",
                            "/production/Z1",
                            "/production/Z1/c/L1",
                            "/production/Z1/c/L1/print",
                            "/production-scan",
                            "/clients",
                            "/settings",
                            "/nowhere"};
    for (const char* route : routes) {
        m_context->router()->navigate(QString::fromUtf8(route));
        expectCleanFrame(*window, route);
    }
    for (const char* theme : {"light", "dark"}) {
        m_context->toggleTheme();
        m_context->shell()->toggleSidebar();
        expectCleanFrame(*window, theme);
    }
}

// The component editor in the smallest window: typing into an operation's time keeps the focus
// and the cursor while the price follows, k copies from the previous component unless a field has
// the focus, and closing the window writes the pending change.
TEST_F(QmlSmoke, ComponentEditorKeepsTheFocusWhileTypingAndWritesOnClosing)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::string offerRoute = seedOffers().front();
    const Offer offer = *m_context->offers().offerById(offerRoute.substr(std::string("/offers/").size()));
    const std::string componentId = offer.components[1].id;
    window->resize(1024, 680);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    m_context->router()->navigate(QString::fromStdString(offerRoute + "/c/" + componentId));
    expectCleanFrame(*window, "editor");

    const QList<QQuickItem*> fields = itemsNamed(window->contentItem(), QStringLiteral("programmingField"));
    ASSERT_EQ(fields.size(), 1);
    auto* input = fields.front()->property("field").value<QQuickItem*>();
    ASSERT_NE(input, nullptr);
    input->forceActiveFocus();
    input->setProperty("text", QString());
    type(*window, QStringLiteral("90"));
    EXPECT_EQ(window->activeFocusItem(), input);
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("90"));
    EXPECT_EQ(input->property("cursorPosition").toInt(), 2);
    auto* screen = window->findChild<QObject*>(QStringLiteral("componentEditorScreen"));
    ASSERT_NE(screen, nullptr);
    const auto* model = screen->property("vm").value<ComponentEditorModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->component().machining.front().programmingTimeMin, 90);
    EXPECT_FALSE(model->saved());
    expectCleanFrame(*window, "typed");

    // k copies from the previous component only while the focus is not in a field; in a field it
    // is typed (and, being no number, marks the field while the stored 90 stays).
    ASSERT_TRUE(model->copyPrompt().value(QStringLiteral("shown")).toBool());
    QTest::keyClick(window, 'k');
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("90k"));
    EXPECT_TRUE(model->copyPrompt().value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(model->component().machining.front().programmingTimeMin, 90);
    qobject_cast<QQuickItem*>(screen)->forceActiveFocus();
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("90"));
    QTest::keyClick(window, 'k');
    EXPECT_FALSE(model->copyPrompt().value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(model->component().machining.front().programmingTimeMin, 0) << "the previous component's";
    expectCleanFrame(*window, "copied");

    EXPECT_TRUE(window->close());
    const OfferComponent stored = m_context->offers().offerById(offer.id)->components[1];
    EXPECT_EQ(stored.machining.size(), offer.components[0].machining.size());
    EXPECT_EQ(stored.status, kComponentQuoted);
}

// Tab walks the fields in reading order, each scrolled into view in the smallest window:
// quantity and margin, the stock's sizes, then the operation's three times.
TEST_F(QmlSmoke, TabWalksTheEditorsFieldsInReadingOrder)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    ASSERT_NE(openEditor(*window, seedOffers().front(), 0), nullptr);
    const QStringList expected{"Ilość sztuk",         "Marża %",          "Długość (mm)",
                               "Szerokość (mm)",      "Wysokość (mm)",    "Naddatek %",
                               "Programowanie (min)", "Ustawienie (min)", "Czas/szt (min)"};
    QQuickItem* first = numberField(*window, expected.front());
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus();
    QStringList walked{focusedLabel(*window)};
    QStringList passedBy; // buttons, chips and lists between the fields
    for (int tab = 0; tab < 60 && walked.size() < expected.size(); ++tab) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* reached = window->activeFocusItem();
        ASSERT_NE(reached, nullptr);
        const QString label = focusedLabel(*window);
        if (!expected.contains(label)) {
            passedBy << label;
            continue;
        }
        walked << label;
        QCoreApplication::processEvents();
        const QPointF bottom = reached->mapToScene(QPointF(0, reached->height()));
        EXPECT_GE(reached->mapToScene(QPointF(0, 0)).y(), 0) << label.toStdString();
        EXPECT_LE(bottom.y(), window->height()) << label.toStdString() << " is in view";
    }
    EXPECT_EQ(walked, expected) << "passed by: " << passedBy.join(", ").toStdString();
    EXPECT_TRUE(passedBy.contains("Blok / płyta")) << "the shape's choice comes between margin and sizes";
    expectCleanFrame(*window, "tabbed");
}

// The arrows turn to the neighbouring component unless a text field has the focus; at the ends
// they do nothing.
TEST_F(QmlSmoke, EditorArrowKeysTurnComponentsUnlessATextFieldHasTheFocus)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::string offerRoute = seedOffers().front();
    const Offer offer = *m_context->offers().offerById(offerRoute.substr(std::string("/offers/").size()));
    ASSERT_EQ(offer.components.size(), 3u);
    const auto editorOf = [&](int index) {
        return QString::fromStdString(offerRoute + "/c/" +
                                      offer.components[static_cast<std::size_t>(index)].id);
    };
    ASSERT_NE(openEditor(*window, offerRoute, 1), nullptr);

    struct Press {
        Qt::Key key;
        int shown; // the component shown after the press
    };
    for (const Press press : {Press{Qt::Key_Right, 2}, Press{Qt::Key_Right, 2}, Press{Qt::Key_Left, 1},
                              Press{Qt::Key_Left, 0}, Press{Qt::Key_Left, 0}, Press{Qt::Key_Right, 1}}) {
        QTest::keyClick(window, press.key);
        ASSERT_NE(editorModel(*window), nullptr);
        EXPECT_EQ(m_context->router()->path(), editorOf(press.shown));
        EXPECT_EQ(editorModel(*window)->component().id,
                  offer.components[static_cast<std::size_t>(press.shown)].id);
    }
    expectCleanFrame(*window, "turned");

    QQuickItem* quantity = numberField(*window, QStringLiteral("Ilość sztuk"));
    ASSERT_NE(quantity, nullptr);
    quantity->forceActiveFocus();
    const int end = quantity->property("text").toString().size();
    ASSERT_GT(end, 0);
    quantity->setProperty("cursorPosition", end);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(m_context->router()->path(), editorOf(1));
    for (int i = 0; i < end; ++i)
        QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(m_context->router()->path(), editorOf(1));
    EXPECT_EQ(window->activeFocusItem(), quantity);
    EXPECT_EQ(quantity->property("cursorPosition").toInt(), 0) << "the arrow moved the cursor";
    expectCleanFrame(*window, "arrows in a field");
}

// A number field takes any text; text that is no number marks it, the stored number stays, and
// leaving the field shows the stored number again.
TEST_F(QmlSmoke, EditorNumberFieldsMarkTextThatIsNoNumberAndKeepTheStoredValue)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    ComponentEditorModel* model = openEditor(*window, seedOffers().front(), 0);
    ASSERT_NE(model, nullptr);
    QQuickItem* margin = numberField(*window, QStringLiteral("Marża %"));
    ASSERT_NE(margin, nullptr);
    auto* screen =
        qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("componentEditorScreen")));
    ASSERT_NE(screen, nullptr);

    struct Case {
        const char* typed;
        std::optional<double> kept; // what the typing stored on the way ("1" of "1e3"), if anything
        const char* shownOnLeaving;
    };
    const Case cases[] = {
        {"-5", std::nullopt, nullptr},
        {"abc", std::nullopt, nullptr},
        {"12,5x", 12.5, "12,5"},
        {"1e3", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double stored = model->component().commercial.marginPct;
        margin->forceActiveFocus();
        margin->setProperty("text", QString());
        type(*window, QString::fromLatin1(c.typed));
        EXPECT_EQ(margin->property("text").toString(), QString::fromLatin1(c.typed)) << "every key is taken";
        EXPECT_TRUE(margin->property("invalid").toBool());
        EXPECT_TRUE(margin->property("touched").toBool());
        EXPECT_EQ(model->component().commercial.marginPct, c.kept.value_or(stored));
        expectCleanFrame(*window, std::string("typed ") + c.typed);

        screen->forceActiveFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(margin->property("invalid").toBool());
        const QString shown = c.shownOnLeaving != nullptr ? QString::fromUtf8(c.shownOnLeaving)
                                                          : QString::number(stored).replace(u'.', u',');
        EXPECT_EQ(margin->property("text").toString(), shown);
    }
}

// A click on a component row opens its editor; its "✕" only asks to remove it.
TEST_F(QmlSmoke, AComponentRowOpensItsEditorAndItsCrossOnlyAsksToRemoveIt)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::string offerRoute = seedOffers().front();
    const Offer offer = *m_context->offers().offerById(offerRoute.substr(std::string("/offers/").size()));
    window->resize(1920, 1080);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    m_context->router()->navigate(QString::fromStdString(offerRoute));
    expectCleanFrame(*window, "offer");

    const QList<QQuickItem*> rows = itemsNamed(window->contentItem(), QStringLiteral("componentRow"));
    ASSERT_EQ(rows.size(), 3);
    QQuickItem* row = rows[1];
    QQuickItem* cross = nullptr;
    for (QQuickItem* item : itemsNamed(row, QString())) {
        if (item->property("text").toString() == QStringLiteral("✕") && item->isVisible())
            cross = item;
    }
    ASSERT_NE(cross, nullptr);
    const qsizetype asked = m_platform.shown.size();
    click(*window, *cross);
    ASSERT_EQ(m_platform.shown.size(), asked + 1);
    EXPECT_EQ(m_platform.shown.back().title, QStringLiteral("Usuń komponent")) << "answered no";
    EXPECT_EQ(m_context->router()->path(), QString::fromStdString(offerRoute));
    EXPECT_EQ(m_context->offers().offerById(offer.id)->components.size(), 3u);

    click(*window, *row);
    EXPECT_EQ(m_context->router()->path(),
              QString::fromStdString(offerRoute + "/c/" + offer.components[1].id));
    ComponentEditorModel* editor = editorModel(*window);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->component().id, offer.components[1].id);
    expectCleanFrame(*window, "editor from the row");
}

// The signs of the interface no usual desktop font has are drawn from the built-in font, never as
// an empty box.
TEST_F(QmlSmoke, TheInterfacesOwnSignsHaveGlyphs)
{
    ASSERT_NE(open(m_root.path() + QStringLiteral("/wyceny")), nullptr);
    for (const QString& sign : {QStringLiteral("⎘"), QStringLiteral("⧉")}) {
        SCOPED_TRACE(sign.toStdString());
        QTextLayout layout(sign, QGuiApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        ASSERT_EQ(runs.front().glyphIndexes().size(), 1);
        EXPECT_NE(runs.front().glyphIndexes().front(), 0u) << "not the missing glyph";
        EXPECT_TRUE(runs.front().rawFont().supportsCharacter(sign.front()));
    }
}

// A workspace past the onboarding with two clients and two offers, one of them of a client
// that was deleted since.
void seedOffersAndClients(const QString& workspace)
{
    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(workspace + u'/' + name).path());
        QFile file(workspace + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("settings.json"), R"({"onboardingDone": true, "clients": [
        {"id": "k1", "company": "Hydro-Tech", "nip": "5213456789", "city": "Kraków",
         "createdAt": "2025-03-01T09:00:00.000Z"},
        {"id": "k2", "company": "Metal-Form", "email": "zakupy@metalform.pl"}]})");
    write(QStringLiteral("OF-2025-0001/oferta.json"), R"({"id": "O1", "number": "OF-2025-0001",
        "folder": "OF-2025-0001", "title": "Korpusy pompy", "clientId": "k1", "status": "sent",
        "createdAt": "2025-03-05T10:00:00.000Z", "validUntil": "2025-04-04T10:00:00.000Z",
        "components": [{"id": "C1", "pdf": "a.pdf", "title": "a", "otherCosts": [{"costPerPart": 120}]}]})");
    write(QStringLiteral("OF-2025-0001/a.pdf"), "%PDF-1.4");
    write(QStringLiteral("OF-2025-0002/oferta.json"), R"({"id": "O2", "number": "OF-2025-0002",
        "folder": "OF-2025-0002", "title": "Wałki", "clientId": "gone", "status": "accepted",
        "preparedBy": "Jan Nowak", "createdAt": "2025-03-06T10:00:00.000Z"})");
}

TEST_F(QmlSmoke, OffersAndClientsShowTheirTablesAndDialogs)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedOffersAndClients(workspace);
    QQuickWindow* window = open(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    ASSERT_EQ(m_context->offers().summaries().size(), 2u);

    m_context->router()->navigate(QStringLiteral("/offers"));
    expectCleanFrame(*window, "offers");
    auto* offers = window->findChild<QObject*>(QStringLiteral("offersScreen"));
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->property("vm").value<OffersModel*>()->rows()->count(), 2);
    offers->setProperty("createDialogOpen", true);
    expectCleanFrame(*window, "create dialog");
    auto* dialog = offers->findChild<QObject*>(QStringLiteral("createOfferDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    emit m_context->fileDrop()->filesDropped({workspace + QStringLiteral("/OF-2025-0001/a.pdf")});
    EXPECT_EQ(dialog->property("vm").value<CreateOfferModel*>()->files().size(), 1);
    expectCleanFrame(*window, "create dialog with a drawing");
    // "Utwórz" hands the request to the screen, which creates the offer and opens it.
    auto* fields = dialog->property("vm").value<CreateOfferModel*>();
    fields->setTitle(QStringLiteral("Nowa z okna"));
    const QVariantMap request = fields->takeRequest();
    QMetaObject::invokeMethod(dialog, "createRequested", Q_ARG(QVariant, request));
    ASSERT_EQ(m_context->offers().summaries().size(), 3u);
    const OfferSummary& created = m_context->offers().summaries().front();
    EXPECT_EQ(created.title, "Nowa z okna");
    ASSERT_EQ(created.components.size(), 1u);
    EXPECT_EQ(m_context->router()->path(), QString::fromStdString("/offers/" + created.id));
    expectCleanFrame(*window, "after creating");

    m_context->router()->navigate(QStringLiteral("/offers"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    offers = window->findChild<QObject*>(QStringLiteral("offersScreen"));
    ASSERT_NE(offers, nullptr);
    auto* duplicate = window->findChild<QObject*>(QStringLiteral("duplicateOfferDialog"));
    ASSERT_NE(duplicate, nullptr);
    QMetaObject::invokeMethod(duplicate, "openFor", Q_ARG(QVariant, QStringLiteral("O1")));
    EXPECT_EQ(duplicate->property("heading"), QStringLiteral("Duplikuj ofertę OF-2025-0001"));
    expectCleanFrame(*window, "duplicate dialog");
    duplicate->setProperty("visible", false);
    offers->property("vm").value<OffersModel*>()->setQuery(QStringLiteral("nic takiego"));
    expectCleanFrame(*window, "no offer found");

    m_context->router()->navigate(QStringLiteral("/clients"));
    expectCleanFrame(*window, "clients");
    auto* clients = window->findChild<QObject*>(QStringLiteral("clientsScreen"));
    ASSERT_NE(clients, nullptr);
    auto* model = clients->property("vm").value<ClientsModel*>();
    ASSERT_EQ(model->rows()->count(), 2);
    EXPECT_EQ(model->rows()->rows()[0].value("quotes"), 1);
    EXPECT_TRUE(m_context->offers().deleteOffer("O1"));
    EXPECT_EQ(model->rows()->rows()[0].value("quotes"), 0);
    model->edit(QStringLiteral("k1"));
    expectCleanFrame(*window, "client dialog");
    model->close();
    model->setQuery(QStringLiteral("nic takiego"));
    expectCleanFrame(*window, "no client found");
}

// A shop's years of offers: small documents, numbered OF-2024-0001 upwards.
void seedManyOffers(const QString& workspace, int count)
{
    QDir().mkpath(workspace);
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"onboardingDone": true})");
    for (int i = 1; i <= count; ++i) {
        const QString number = QStringLiteral("OF-2024-%1").arg(i, 4, 10, QLatin1Char('0'));
        QDir().mkpath(workspace + u'/' + number);
        QFile document(workspace + u'/' + number + QStringLiteral("/oferta.json"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write(
            QStringLiteral(R"({"id": "id-%1", "number": "%1", "title": "Wałek %2", "status": "sent",)"
                           R"( "createdAt": "2024-01-01T10:00:00.000Z"})")
                .arg(number)
                .arg(i)
                .toUtf8());
    }
}

TEST_F(QmlSmoke, ALargeOfferListBuildsOnlyTheRowsInViewAndFollowsTheKeyboard)
{
    constexpr int kOffers = 3000;
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedManyOffers(workspace, kOffers);
    QQuickWindow* window = openOffersInSmallWindow(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    auto* table = window->findChild<QObject*>(QStringLiteral("offersTable"));
    ASSERT_NE(table, nullptr);
    auto* view = table->property("view").value<QQuickItem*>();
    ASSERT_NE(view, nullptr);
    auto* rows = view->property("model").value<RecordListModel*>();
    ASSERT_EQ(rows->count(), kOffers);

    // About eight rows fit: a screenful of delegates (with the view's cache), not thousands.
    const auto rowsBuilt = [&] {
        return itemsNamed(window->contentItem(), QStringLiteral("duplicate-")).size();
    };
    EXPECT_GT(rowsBuilt(), 5);
    EXPECT_LT(rowsBuilt(), 30);

    // The keyboard walks the list; the rows built stay a screenful wherever it goes.
    view->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_EQ(view->property("currentIndex").toInt(), kOffers - 1);
    EXPECT_LT(rowsBuilt(), 30);
    QTest::keyClick(window, Qt::Key_PageUp);
    const int page = view->property("pageRows").toInt();
    EXPECT_GT(page, 3);
    EXPECT_EQ(view->property("currentIndex").toInt(), kOffers - 1 - page);
    QTest::keyClick(window, Qt::Key_Home);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_EQ(view->property("currentIndex").toInt(), 2);
    const QString chosen = rows->idAt(2);
    EXPECT_EQ(chosen, QStringLiteral("id-OF-2024-2998"));

    // A new offer arrives at the top: the view and the current row stay with their records.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 1500), Q_ARG(int, 1 /* Beginning */));
    QCoreApplication::processEvents();
    const auto topRecord = [&] {
        int top = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, top), Q_ARG(qreal, 10),
                                  Q_ARG(qreal, view->property("contentY").toReal() + 10));
        return rows->idAt(top);
    };
    const QString shownAtTop = topRecord();
    ASSERT_FALSE(shownAtTop.isEmpty());
    ASSERT_TRUE(m_context->offers().createOffer({.title = "Tuleja"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(topRecord(), shownAtTop);
    EXPECT_EQ(rows->idAt(view->property("currentIndex").toInt()), chosen);

    // A search makes a new list; the current row is found again by its record.
    auto* offers = window->findChild<QObject*>(QStringLiteral("offersScreen"));
    offers->property("vm").value<OffersModel*>()->setQuery(QStringLiteral("wałek 299"));
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->idAt(view->property("currentIndex").toInt()), chosen);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(m_context->router()->path(), QStringLiteral("/offers/") + chosen);
    expectCleanFrame(*window, "offer opened from the keyboard");
}

TEST_F(QmlSmoke, DuplicateDialogCopiesWhatWasTypedIntoIt)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedOffersAndClients(workspace);
    QQuickWindow* window = openOffersInSmallWindow(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();

    // The row's "Duplikuj" of OF-2025-0001 opens the dialog filled from it.
    const QList<QQuickItem*> rowButtons = itemsNamed(window->contentItem(), QStringLiteral("duplicate-O1"));
    ASSERT_EQ(rowButtons.size(), 1);
    click(*window, *rowButtons.front());
    auto* dialog = window->findChild<QObject*>(QStringLiteral("duplicateOfferDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    // The dialog's items live in the window's overlay, under its content item.
    const auto only = [&](const char* name) {
        const QList<QQuickItem*> found = itemsNamed(window->contentItem(), QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1) << name;
        return found.isEmpty() ? nullptr : found.front();
    };
    QQuickItem* title = only("duplicateTitle");
    QQuickItem* validUntil = only("duplicateValidUntil");
    QQuickItem* confirm = only("duplicateConfirm");
    ASSERT_TRUE(title && validUntil && confirm);

    // Typed over the source's title and date, each field left by a click on the next one.
    click(*window, *title);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    type(*window, QStringLiteral("Korpusy pompy — partia 2"));
    click(*window, *validUntil);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    type(*window, QStringLiteral("31.01.2025"));
    click(*window, *title);
    expectCleanFrame(*window, "duplicate dialog typed into");
    click(*window, *confirm);

    ASSERT_EQ(m_context->offers().summaries().size(), 3u);
    const OfferSummary copy = m_context->offers().summaries().front();
    EXPECT_EQ(copy.title, "Korpusy pompy — partia 2");
    EXPECT_EQ(copy.validUntil, "2025-01-31T00:00:00.000Z");
    EXPECT_EQ(copy.clientId, "k1");
    EXPECT_EQ(m_context->router()->path(), QString::fromStdString("/offers/" + copy.id));

    // A day picked in the calendar, which opens on the field's month; Escape closes the calendar
    // first and leaves the dialog open. Then the keyboard finishes the job.
    m_context->router()->navigate(QStringLiteral("/offers"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectCleanFrame(*window, "offers again");
    click(*window, *itemsNamed(window->contentItem(), QStringLiteral("duplicate-O1")).front());
    click(*window, *only("calendarButton"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(
        window->findChild<QObject*>(QStringLiteral("duplicateOfferDialog"))->property("visible").toBool());
    click(*window, *only("calendarButton"));
    QQuickItem* day = only("day-2025-04-20");
    ASSERT_NE(day, nullptr);
    click(*window, *day);
    // From the date field Tab reaches "Anuluj", then "Duplikuj"; Enter presses it.
    QQuickItem* duplicateButton = only("duplicateConfirm");
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(duplicateButton->hasActiveFocus());
    EXPECT_TRUE(duplicateButton->property("visualFocus").toBool());
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_EQ(m_context->offers().summaries().size(), 4u);
    EXPECT_EQ(m_context->offers().summaries().front().validUntil, "2025-04-20T00:00:00.000Z");
    EXPECT_EQ(m_context->offers().summaries().front().title, "Korpusy pompy");
}

// An order handed over from an offer: listed with its progress, its lines shown, and one click on
// a line's status button sets it without opening the line.
TEST_F(QmlSmoke, ProductionOrderListsItsLinesAndTakesAStatusInOneClick)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::string offerRoute = seedOffers().front();
    const Offer offer = *m_context->offers().offerById(offerRoute.substr(std::string("/offers/").size()));
    const Result<ProductionOrder> created = m_context->production().createFromOffer(offer);
    ASSERT_TRUE(created) << created.error();
    const ProductionOrder& order = created.value();
    ASSERT_EQ(order.components.size(), 1u);

    m_context->router()->navigate(QStringLiteral("/production"));
    expectCleanFrame(*window, "production list");
    auto* list = window->findChild<QObject*>(QStringLiteral("productionListScreen"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("vm").value<ProductionListModel*>()->rows()->count(), 1);

    const QString detailRoute = QStringLiteral("/production/") + QString::fromStdString(order.id);
    m_context->router()->navigate(detailRoute);
    expectCleanFrame(*window, "production detail");
    auto* screen = window->findChild<QQuickItem*>(QStringLiteral("productionDetailScreen"));
    ASSERT_NE(screen, nullptr);
    const QList<QQuickItem*> done = itemsNamed(window->contentItem(), QStringLiteral("status-done"));
    ASSERT_EQ(done.size(), 1);
    click(*window, *done.front());
    EXPECT_EQ(m_context->production().orderById(order.id)->components[0].status, kProductionDone);
    EXPECT_EQ(m_context->router()->path(), detailRoute) << "the status cell does not open the line";
    expectCleanFrame(*window, "production detail, line done");

    const QString lineRoute = detailRoute + "/c/" + QString::fromStdString(order.components[0].id);
    m_context->router()->navigate(lineRoute);
    expectCleanFrame(*window, "production line");
    const QList<QQuickItem*> queued = itemsNamed(window->contentItem(), QStringLiteral("status-queued"));
    ASSERT_EQ(queued.size(), 1);
    click(*window, *queued.front());
    EXPECT_EQ(m_context->production().orderById(order.id)->components[0].status, kProductionQueued);
    // The only line: the arrow keys stay on it.
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(m_context->router()->path(), lineRoute);
    expectCleanFrame(*window, "production line, queued again");

    // The scanner: after clicks elsewhere, on the page and on a status button, typed codes still
    // land in the field.
    m_context->router()->navigate(QStringLiteral("/production-scan"));
    expectCleanFrame(*window, "scanner");
    auto* scanScreen = window->findChild<QQuickItem*>(QStringLiteral("productionScanScreen"));
    ASSERT_NE(scanScreen, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      QPoint(window->width() - 20, window->height() - 20));
    // Something that takes the focus (as the sidebar's buttons do) gives it back on the next turn.
    scanScreen->forceActiveFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString code = QString::fromStdString("WXPROD:" + order.id + ":" + order.components[0].id);
    type(*window, code);
    QTest::keyClick(window, Qt::Key_Return);
    auto* scanModel = scanScreen->property("vm").value<ProductionScanModel*>();
    ASSERT_NE(scanModel, nullptr);
    EXPECT_TRUE(scanModel->found());
    expectCleanFrame(*window, "scanner with a line");
    const QList<QQuickItem*> inProgress = itemsNamed(scanScreen, QStringLiteral("status-in_progress"));
    ASSERT_EQ(inProgress.size(), 1);
    click(*window, *inProgress.front());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_context->production().orderById(order.id)->components[0].status, kProductionInProgress);
    type(*window, QStringLiteral("nieznany"));
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(scanModel->error(), "Nieznany kod — spróbuj ponownie");
    expectCleanFrame(*window, "scanner with an unknown code");
    // The keys `--screenshot … --keys` types reach the field as a scanner's do.
    typeLikeScanner(*window, code);
    EXPECT_TRUE(scanModel->found());
    EXPECT_EQ(scanModel->error(), "");
}

// The line view in an active window: ← and → walk the order's lines and stop at its ends, leave a
// text field its cursor (the password of a protected drawing), and each line starts with its PDF
// even when the one before was left showing its model.
TEST_F(QmlSmoke, ProductionLineArrowsWalkTheLinesAndEachLineStartsWithItsPdf)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    QQuickWindow* window = open(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    window->resize(1400, 900);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Lines a and b with a drawing and a model each, c with a drawing that needs a password, d.
    const Result<Offer> created = m_context->offers().createOffer({.title = "Korpusy"});
    ASSERT_TRUE(created) << created.error();
    const QString folder = workspace + u'/' + QString::fromStdString(created.value().folder);
    for (const char* name : {"a.pdf", "a.step", "b.pdf", "b.step", "d.pdf"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/pr6531_1.pdf"), folder + "/c.pdf"));
    Offer offer = *m_context->offers().refreshOfferComponents(created.value().id).value();
    for (OfferComponent& component : offer.components)
        component.status = kComponentQuoted;
    ASSERT_TRUE(m_context->offers().saveOffer(offer));
    const Result<ProductionOrder> order = m_context->production().createFromOffer(offer);
    ASSERT_TRUE(order) << order.error();
    std::vector<QString> lines;
    for (const ProductionItem& line : order.value().components) {
        lines.push_back(QString::fromStdString("/production/" + order.value().id + "/c/" + line.id));
        EXPECT_EQ(line.pdf, std::string(1, static_cast<char>('a' + lines.size() - 1)) + ".pdf");
    }
    ASSERT_EQ(lines.size(), 4u);

    // The screen of the line shown, once it has read its drawings.
    const auto shownLine = [&](const char* what) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* screen = window->findChild<QQuickItem*>(QStringLiteral("productionComponentScreen"));
        EXPECT_NE(screen, nullptr) << what;
        if (screen != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([screen] { return !screen->property("busy").toBool(); })) << what;
        }
        expectCleanFrame(*window, what);
        return screen;
    };
    const auto nameShown = [](QQuickItem* screen) {
        const QList<QQuickItem*> names = itemsNamed(screen, QStringLiteral("shownName"));
        return names.size() == 1 ? names.front()->property("text").toString() : QString();
    };
    const auto press = [&](Qt::Key key, const QString& expectedPath) {
        QTest::keyClick(window, key);
        EXPECT_EQ(m_context->router()->path(), expectedPath) << (key == Qt::Key_Left ? "←" : "→");
    };

    m_context->router()->navigate(lines[0]);
    QQuickItem* screen = shownLine("first line");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(nameShown(screen), "a.pdf");
    press(Qt::Key_Left, lines[0]);
    // Its model shown, then the next line: its PDF again.
    QQuickItem* modelButton = nullptr;
    for (QQuickItem* button : itemsNamed(screen, QStringLiteral("drawingSwitch")).front()->childItems())
        if (button->property("text").toString() == QStringLiteral("🧊 3D (STEP)"))
            modelButton = button;
    ASSERT_NE(modelButton, nullptr);
    click(*window, *modelButton);
    EXPECT_EQ(nameShown(screen), "a.step");
    press(Qt::Key_Right, lines[1]);
    screen = shownLine("second line after the first one's model");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->property("modelShown").toBool());
    EXPECT_EQ(nameShown(screen), "b.pdf");

    // In the password field the arrows only move the cursor, also where it cannot move on.
    press(Qt::Key_Right, lines[2]);
    screen = shownLine("line with a protected drawing");
    ASSERT_NE(screen, nullptr);
    const QList<QQuickItem*> passwords = itemsNamed(screen, QStringLiteral("pdfPassword"));
    ASSERT_EQ(passwords.size(), 1);
    QQuickItem* password = passwords.front();
    ASSERT_TRUE(QTest::qWaitFor([password] { return password->isVisible(); }));
    click(*window, *password);
    ASSERT_TRUE(password->hasActiveFocus());
    type(*window, QStringLiteral("ab"));
    const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left};
    const int cursorAfter[] = {2, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        press(keys[i], lines[2]);
        EXPECT_EQ(password->property("cursorPosition").toInt(), cursorAfter[i]) << i;
    }
    // Out of the field they walk again; the last line has no next one.
    screen->forceActiveFocus();
    press(Qt::Key_Right, lines[3]);
    screen = shownLine("last line");
    ASSERT_NE(screen, nullptr);
    press(Qt::Key_Right, lines[3]);
    press(Qt::Key_Left, lines[2]);
    shownLine("back on the line with a protected drawing");
}

TEST_F(QmlSmoke, StatisticsOfAYearWithoutOffersShowEveryYearAtOneClick)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedOffersAndClients(workspace); // offers of 2025 only
    QQuickWindow* window = open(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    window->resize(1024, 680);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    m_context->router()->navigate(QStringLiteral("/statistics"));
    expectCleanFrame(*window, "statistics");
    auto* screen = window->findChild<QObject*>(QStringLiteral("statisticsScreen"));
    ASSERT_NE(screen, nullptr);
    auto* model = screen->property("vm").value<StatisticsModel*>();
    EXPECT_NE(model->year(), 0);
    EXPECT_EQ(model->emptyText(), QStringLiteral("Brak ofert w wybranym okresie."));

    auto* showAll = window->findChild<QQuickItem*>(QStringLiteral("showAllButton"));
    ASSERT_NE(showAll, nullptr);
    ASSERT_TRUE(showAll->isVisible());
    click(*window, *showAll);
    expectCleanFrame(*window, "statistics of every year");
    EXPECT_EQ(model->year(), 0);
    EXPECT_EQ(model->emptyText(), QString());
    EXPECT_EQ(model->statusTotal(), 2);
    EXPECT_FALSE(showAll->isVisible());

    // An offer made meanwhile counts at once.
    ASSERT_TRUE(m_context->offers().createOffer({.title = "Tuleja"}));
    expectCleanFrame(*window, "statistics with a new offer");
    EXPECT_EQ(model->statusTotal(), 3);
    model->selectYear(2025);
    model->selectMonth(3);
    expectCleanFrame(*window, "statistics of March 2025");
    EXPECT_EQ(model->trend()->count(), 31);
    for (const char* theme : {"light", "dark"}) {
        m_context->toggleTheme();
        expectCleanFrame(*window, theme);
    }
}

TEST_F(QmlSmoke, DashboardShowsOffersNeedingAttentionAndTheAnnouncements)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedOffersAndClients(workspace);
    QQuickWindow* window = open(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    AnnouncementStore& announcements = *m_context->announcements();
    announcements.setMessages(Json::parse(R"([
        {"id": "m1", "message": "Nowa wersja: <b>eksport</b> <a href=\"https://example.com/nowosci\">szczegóły</a><img src=\"http://127.0.0.1:9/x.png\">",
         "level": "info", "created_at": "2026-12-01", "dismissible": true, "button_text": null,
         "button_url": null, "lang": "pl"},
        {"id": "m2", "message": "Przerwa serwisowa<script>alert(1)</script>", "level": "warning",
         "created_at": "2026-11-01", "dismissible": false, "button_text": "Więcej",
         "button_url": "https://example.com/przerwa", "lang": "pl"},
        {"id": "m3", "message": "Inny poziom", "level": "error", "created_at": "2026-10-01",
         "dismissible": true, "button_text": null, "button_url": null, "lang": "pl"}])"));

    // The start screen; the announcements show as they arrive.
    ASSERT_EQ(m_context->router()->path(), QStringLiteral("/dashboard"));
    expectCleanFrame(*window, "dashboard");
    auto* dashboard = window->findChild<QObject*>(QStringLiteral("dashboardScreen"));
    ASSERT_NE(dashboard, nullptr);
    auto* model = dashboard->property("vm").value<DashboardModel*>();
    ASSERT_EQ(model->recent()->count(), 2);
    EXPECT_EQ(itemsNamed(window->contentItem(), QStringLiteral("announcement-")).size(), 3);

    // An offer made while the dashboard is open shows at once; tomorrow's expiry joins the
    // attention card.
    const std::string tomorrow =
        QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODateWithMs).toStdString();
    ASSERT_TRUE(m_context->offers().createOffer({.title = "Tuleja", .validUntil = tomorrow}));
    expectCleanFrame(*window, "dashboard with a new offer");
    EXPECT_EQ(model->recent()->count(), 3);
    EXPECT_EQ(model->attentionTitle(), QStringLiteral("Wymaga uwagi (2)"));

    // A link in the text goes to the system's browser, never into the window.
    const QList<QQuickItem*> texts = itemsNamed(window->contentItem(), QStringLiteral("announcementText"));
    ASSERT_EQ(texts.size(), 3);
    QMetaObject::invokeMethod(texts.front(), "linkActivated",
                              Q_ARG(QString, QStringLiteral("https://example.com/nowosci")));
    ASSERT_FALSE(m_platform.shown.isEmpty());
    EXPECT_EQ(m_platform.shown.back().kind, QStringLiteral("openUrl"));
    EXPECT_EQ(m_platform.shown.back().text, QStringLiteral("https://example.com/nowosci"));

    // "+ Nowa oferta" opens the offer list's dialog on the dashboard.
    dashboard->setProperty("createDialogOpen", true);
    expectCleanFrame(*window, "dashboard's create dialog");
    auto* dialog = dashboard->findChild<QObject*>(QStringLiteral("createOfferDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    dashboard->setProperty("createDialogOpen", false);

    announcements.dismiss(QStringLiteral("m1"));
    for (const char* theme : {"light", "dark"}) {
        m_context->toggleTheme();
        expectCleanFrame(*window, theme);
    }
    EXPECT_EQ(itemsNamed(window->contentItem(), QStringLiteral("announcement-")).size(), 2);
}

TEST_F(QmlSmoke, FirstStartWalksThroughEveryOnboardingStep)
{
    QQuickWindow* window = open({});
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    EXPECT_EQ(m_context->router()->path(), QStringLiteral("/onboarding"));
    expectCleanFrame(*window, "onboarding");

    auto* screen = window->findChild<QObject*>(QStringLiteral("onboardingScreen"));
    ASSERT_NE(screen, nullptr);
    auto* onboarding = screen->property("vm").value<OnboardingModel*>();
    ASSERT_NE(onboarding, nullptr);
    m_platform.folderAnswers.enqueue(m_root.path() + QStringLiteral("/nowe wyceny"));
    onboarding->next();
    onboarding->pickWorkspace();
    onboarding->next();
    onboarding->setCompanyField(QStringLiteral("name"), QStringLiteral("Precyzja"));
    for (int step = 3; step <= OnboardingModel::kStepCount; ++step) {
        EXPECT_EQ(onboarding->step(), step);
        onboarding->addEntry(QStringLiteral("clients"));
        expectCleanFrame(*window, "step " + std::to_string(step));
        onboarding->next();
    }
    onboarding->finish();
    EXPECT_EQ(m_context->router()->path(), QStringLiteral("/dashboard"));
    expectCleanFrame(*window, "after the onboarding");
}

// A draft offer with one drawing, made through the store as the program makes one; its id.
std::string draftWithDrawing(AppContext& context, const QString& workspace, const std::string& title)
{
    const Result<Offer> created = context.offers().createOffer({.title = title});
    EXPECT_TRUE(created) << (created ? "" : created.error());
    if (!created)
        return {};
    QFile drawing(workspace + u'/' + QString::fromStdString(created.value().folder) +
                  QStringLiteral("/a.pdf"));
    EXPECT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("%PDF-1.4");
    drawing.close();
    EXPECT_TRUE(context.offers().refreshOfferComponents(created.value().id));
    return created.value().id;
}

QStringList drawingsOf(AppContext& context, const std::string& offerId)
{
    QStringList names;
    // Held here: a range over a member of the returned temporary would outlive it.
    const std::optional<Offer> offer = context.offers().offerById(offerId);
    for (const OfferComponent& component : offer->components) {
        names << QString::fromStdString(component.pdf);
        if (component.stepFile)
            names << QString::fromStdString(*component.stepFile);
    }
    return names;
}

// Screens left behind are never collected here before the drop: their models must have let go
// of the window the moment the route changed, not when the item is finally deleted.
TEST_F(QmlSmoke, DropsReachOnlyTheScreenThatShows)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    seedOffersAndClients(workspace);
    QQuickWindow* window = open(workspace);
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    const std::string first = draftWithDrawing(*m_context, workspace, "Pokrywy");
    const std::string second = draftWithDrawing(*m_context, workspace, "Tuleje");
    const QString outside = m_root.path() + QStringLiteral("/przychodzace");
    QDir().mkpath(outside);
    for (const char* name : {"a.step", "obce.pdf", "nowy.pdf", "kolejny.pdf"}) {
        QFile file(outside + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const auto drop = [&](const char* name) {
        emit m_context->fileDrop()->filesDropped({outside + u'/' + QString::fromLatin1(name)});
    };
    const QStringList untouched{QStringLiteral("a.pdf")};

    // Left for the dashboard: a drop there reaches no offer.
    m_context->router()->navigate(QString::fromStdString("/offers/" + first));
    m_context->router()->navigate(QStringLiteral("/dashboard"));
    drop("obce.pdf");
    EXPECT_EQ(drawingsOf(*m_context, first), untouched);

    // A STEP file dropped into the new offer's dialog stays there, and becomes no offer's model.
    m_context->router()->navigate(QStringLiteral("/offers"));
    auto* offers = window->findChild<QObject*>(QStringLiteral("offersScreen"));
    ASSERT_NE(offers, nullptr);
    offers->setProperty("createDialogOpen", true);
    drop("a.step");
    auto* dialog = offers->findChild<QObject*>(QStringLiteral("createOfferDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("vm").value<CreateOfferModel*>()->files().size(), 1);
    EXPECT_EQ(drawingsOf(*m_context, first), untouched);
    // Closed, the dialog takes nothing either.
    offers->setProperty("createDialogOpen", false);
    drop("obce.pdf");
    EXPECT_EQ(dialog->property("vm").value<CreateOfferModel*>()->files().size(), 1);

    // Visited twice, from one offer straight to the next: one drop, one drawing, in the offer shown.
    m_context->router()->navigate(QString::fromStdString("/offers/" + first));
    m_context->router()->navigate(QString::fromStdString("/offers/" + second));
    m_context->router()->navigate(QString::fromStdString("/offers/" + first));
    drop("nowy.pdf");
    EXPECT_EQ(drawingsOf(*m_context, first),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("nowy.pdf")}));
    EXPECT_EQ(drawingsOf(*m_context, second), untouched);
    const QString folder =
        workspace + u'/' + QString::fromStdString(m_context->offers().offerById(first)->folder);
    // Imported once: no second copy under a time-stamped name.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);

    m_context->router()->navigate(QString::fromStdString("/offers/" + second));
    drop("kolejny.pdf");
    EXPECT_EQ(drawingsOf(*m_context, first),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("nowy.pdf")}));
    EXPECT_EQ(drawingsOf(*m_context, second),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("kolejny.pdf")}));
    expectCleanFrame(*window, "after the drops");
}

class ClosingTheWindow : public QmlSmoke {
protected:
    void SetUp() override
    {
        QmlSmoke::SetUp();
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    // The window on a workspace with a draft shown and notes typed into it through the keyboard.
    QQuickWindow* openWithNotesTyped(const QString& workspace, const QString& notes)
    {
        seedOffersAndClients(workspace);
        QQuickWindow* window = open(workspace);
        if (window == nullptr)
            return nullptr;
        m_offerId = draftWithDrawing(*m_context, workspace, "Pokrywy");
        m_context->router()->navigate(QString::fromStdString("/offers/" + m_offerId));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        auto* area = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("offerNotes")));
        EXPECT_NE(area, nullptr);
        if (area == nullptr)
            return nullptr;
        area->forceActiveFocus();
        for (const QChar letter : notes)
            QTest::keyClick(window, letter.toLatin1());
        return window;
    }

    QString storedNotes(const QString& workspace)
    {
        QFile document(workspace + u'/' +
                       QString::fromStdString(m_context->offers().offerById(m_offerId)->folder) +
                       QStringLiteral("/oferta.json"));
        if (!document.open(QIODevice::ReadOnly))
            return QStringLiteral("(brak dokumentu)");
        return QString::fromStdString(Json::parse(document.readAll().toStdString()).value("notes", ""));
    }

    std::string m_offerId;
};

TEST_F(ClosingTheWindow, WritesTypedNotesAndAPendingSettingsChange)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    QQuickWindow* window = openWithNotesTyped(workspace, QStringLiteral("Pilne"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    m_context->settings().patch(Json{{"defaultMarginPct", 31}});

    EXPECT_TRUE(window->close());
    EXPECT_EQ(storedNotes(workspace), QStringLiteral("Pilne"));
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(Json::parse(settings.readAll().toStdString()).value("defaultMarginPct", 0), 31);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
}

TEST_F(ClosingTheWindow, StaysOpenWhenTheNotesCannotBeWritten)
{
    const QString workspace = m_root.path() + QStringLiteral("/wyceny");
    QQuickWindow* window = openWithNotesTyped(workspace, QStringLiteral("Pilne"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    // The offer's folder is gone from the share and a file took its name: no write can succeed.
    const QString folder =
        workspace + u'/' + QString::fromStdString(m_context->offers().offerById(m_offerId)->folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    m_platform.confirmAnswers.enqueue(false);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_GE(m_platform.shown.size(), 2);
    EXPECT_EQ(m_platform.shown[m_platform.shown.size() - 2].title, QStringLiteral("Błąd zapisu oferty"));
    EXPECT_EQ(m_platform.shown.back().kind, QStringLiteral("confirm"));
    // The typed notes are still there to be written once the share is back.
    EXPECT_EQ(m_context->offers().offerById(m_offerId)->notes, "Pilne");

    ASSERT_TRUE(blocker.remove());
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(storedNotes(workspace), QStringLiteral("Pilne"));
    g_warnings.clear();
}

} // namespace
} // namespace wycenix
