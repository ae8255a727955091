/*
 * Drives the drawing pane in a live Qt Quick window and checks what it shows for a PDF, a STEP
 * model or both. Most steps set the pane's properties from outside, as the host does, then wait
 * with a deadline, because the viewers become ready asynchronously. Small helpers find items by
 * object name, send mouse and wheel events, cut pictures out of the window and ask for snapshots.
 * The last test runs the whole application instead and inspects the request it sends to a local
 * HTTP service. All the while a message handler gathers Qt's warnings in one shared list, which
 * has to be empty at teardown.
 */
#include "AiReplies.h"
#include "PaneWindow.h"
#include "drawings/PdfDrawingViewer.h"
#include "drawings/PdfPageItem.h"
#include "drawings/StepModelViewer.h"
#include "screens/ComponentEditorModel.h"
#include "stores/OfferStore.h"

#include <QJSEngine>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

// The module is linked in statically, so the engine finds its types only if the plugin is
// registered here.
Q_IMPORT_QML_PLUGIN(WycenixPlugin)

namespace wycenix {
namespace {

// Global because a Qt message handler is a plain function pointer and carries no state. SetUp
// empties it, so a test answers only for its own messages.
QStringList g_warnings;

// Nothing is passed on to the previous handler, so a warning shows up only in the failure text of
// TearDown.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The harmless types are named one by one because QtInfoMsg has the highest value of the enum:
    // a test for `type >= QtWarningMsg` would take in info messages too.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

// Any warning of the QML engine or Qt Quick while the pane is shown fails the test.
class DrawingPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        // The old handler goes back first, so the list no longer changes while it is checked. The
        // locals of the test body, the window among them, are already destroyed here, so warnings
        // from taking the scene down count as well.
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }

private:
    // Null is a valid value for qInstallMessageHandler: it brings back Qt's default handler.
    QtMessageHandler m_previous = nullptr;
};

// Searches the QObject children at any depth and returns null when no QQuickItem has that name. It
// follows ownership, not the visual tree, which is why pageItemsIn walks the scene instead.
QQuickItem* findItem(QObject* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The switch's button that reads `label`.
QQuickItem* switchButton(QObject* pane, const QString& label)
{
    QQuickItem* row = findItem(pane, "drawingSwitch");
    if (row == nullptr)
        return nullptr;
    // Only the row's direct visual children are looked at. An item without a `text` property gives
    // an invalid variant, which reads as an empty string and so matches no button label.
    for (QQuickItem* child : row->childItems())
        if (child->property("text").toString() == label)
            return child;
    return nullptr;
}

void click(QQuickWindow& window, QQuickItem& item)
{
    // The window wants scene coordinates, so the item's centre is mapped there: a button of 100 by
    // 40 at (10, 20) is clicked at (60, 40). The event takes the window's normal delivery, so a
    // disabled button does not react.
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint());
}

// What the pane's captureSnapshotBase64 answers, asked from the host's side.
QString snapshotOf(PaneWindow& shown)
{
    // The pane answers through a callback, so one is made in the pane's own engine; JavaScript
    // values of another engine could not be used with it. The outer function closes over `answer`
    // and returns the function that stores the picture in `answer.png`.
    QQmlEngine& engine = shown.engine();
    QJSValue answer = engine.newObject();
    const QJSValue done =
        engine.evaluate(QStringLiteral("(function (answer) { return function (png) { answer.png = png } })"))
            .call({answer});
    // A QML function with untyped parameters takes them as QVariant, so the callback is wrapped in
    // one to match its signature.
    QMetaObject::invokeMethod(shown.pane(), "captureSnapshotBase64",
                              Q_ARG(QVariant, QVariant::fromValue(done)));
    // The property is undefined until the callback has run, while an empty string already counts
    // as an answer. After a timeout `undefined` turns into the text "undefined", so a missing
    // answer cannot pass for the empty one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.property(QStringLiteral("png")).isString(); }, 10000));
    return answer.property(QStringLiteral("png")).toString();
}

QObject* stepViewerOf(QObject* pane)
{
    // Null means that the pane has no 3D view at the moment, so the tests ask again after each
    // change that could make one.
    return pane->property("stepViewer").value<QObject*>();
}

TEST_F(DrawingPane, APdfAloneShowsThePdfViewerWithoutASwitch)
{
    PaneWindow shown;
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    pane->setProperty("pdfData", PaneWindow::fixture("P0011_REV_E.pdf"));
    ASSERT_TRUE(shown.showActive());
    auto* pdf = pane->property("pdfViewer").value<QObject*>();
    ASSERT_NE(pdf, nullptr);
    // The page item in the window draws the page, which makes the viewer ready.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdf->property("ready").toBool(); }, 10000));
    EXPECT_FALSE(findItem(pane, "drawingSwitch")->isVisible());
    EXPECT_FALSE(pane->property("showingModel").toBool());
    EXPECT_EQ(stepViewerOf(pane), nullptr) << "no 3D view without a model";
    // With no model to picture the callback must still be called, with an empty string; snapshotOf
    // fails if it is not.
    EXPECT_EQ(snapshotOf(shown), QString());

    // The host's expanded flag opens the overlay, and closing the overlay clears the flag.
    pane->setProperty("drawingExpanded", true);
    EXPECT_TRUE(pdf->property("expanded").toBool());
    // The key goes to the window, not to the overlay itself, so it takes the same route as a
    // user's key press. The flag set from outside must then turn false without the host's help, or
    // the host and the overlay would disagree.
    QTest::keyClick(shown.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->property("drawingExpanded").toBool(); }));
    EXPECT_FALSE(pdf->property("expanded").toBool());
}

// The page items the list has made; a list view's delegates are not QObject children of it.
QList<PdfPageItem*> pageItemsIn(QQuickItem& item)
{
    // Walks the visual children depth first, so the pages come in the order of the item tree,
    // which need not be that of the page numbers. The item passed in is not itself tested.
    QList<PdfPageItem*> pages;
    for (QQuickItem* child : item.childItems()) {
        if (auto* page = qobject_cast<PdfPageItem*>(child))
            pages.append(page);
        pages += pageItemsIn(*child);
    }
    return pages;
}

// What the window shows of `item`.
QImage shownPart(QQuickWindow& window, QQuickItem& item)
{
    // The whole window is grabbed and the item's part cut out. toAlignedRect rounds outwards, so
    // an item reaching from 10.4 to 20.2 gives pixels 10 to 21 and no edge is lost. Scene and
    // image coordinates agree at a device pixel ratio of 1.
    return window.grabWindow().copy(item.mapRectToScene(item.boundingRect()).toAlignedRect());
}

void wheel(QQuickWindow& window, QPointF at, int delta, Qt::KeyboardModifiers modifiers)
{
    // The angle is counted in eighths of a degree, so 120 is one notch of an ordinary wheel and a
    // negative value turns it towards the user. The pixel delta stays empty, as with a plain
    // mouse.
    QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so effects that are not animated can be checked
    // straight afterwards.
    QCoreApplication::sendEvent(&window, &event);
}

TEST_F(DrawingPane, OnlyPagesNearTheViewAreMadeAndCtrlWheelZoomsInsteadOfScrolling)
{
    // The size is fixed because the number of pages in view, and with it the count expected below,
    // depends on it.
    PaneWindow shown(QSize(900, 640));
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    pane->setProperty("pdfData", PaneWindow::fixture("issue14847.pdf"));
    ASSERT_TRUE(shown.showActive());
    auto* pdf = pane->property("pdfViewer").value<PdfDrawingViewer*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdf->ready(); }, 10000));
    EXPECT_EQ(pdf->pageCount(), 6);
    // A4 portrait pages as wide as the area: one in view, one more built below it. Until the layout
    // has rested the pages are small and all of them in view; those that leave it go a moment later.
    QQuickItem* pages = findItem(pane, "pdfPages");
    ASSERT_NE(pages, nullptr);
    qsizetype made = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Counted anew on every look, as the list drops pages while it settles. `made` lives
        // outside the lambda so that the failure text can give the last count.
        const QList<PdfPageItem*> items = pageItemsIn(*shown.window()->contentItem());
        made = items.size();
        // The lower bound also guards `first()`, which needs a list that is not empty. A fitted
        // page is 32 narrower than the list, so a list 900 wide gives a page of 868.
        return made >= 1 && made <= 3 && items.first()->width() == pages->width() - 32;
    })) << made
        << " pages made";

    const QPointF middle = pages->mapToScene(QPointF(pages->width() / 2, pages->height() / 2));
    const double top = pages->property("contentY").toDouble();
    wheel(*shown.window(), middle, -120, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages->property("contentY").toDouble() > top; }))
        << "a plain wheel scrolls the pages";
    // The scrolling is animated. Its end has to be awaited before the position is noted, or
    // leftover movement would look as if the zoom had scrolled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pages->property("moving").toBool(); }));
    EXPECT_DOUBLE_EQ(pdf->zoom(), 1.0);
    EXPECT_TRUE(pdf->fitMode());

    const double scrolled = pages->property("contentY").toDouble();
    wheel(*shown.window(), middle, 120, Qt::ControlModifier);
    // One notch away from the user takes the zoom from 1.0 to 1.1 and ends the fit to width.
    EXPECT_DOUBLE_EQ(pdf->zoom(), 1.1);
    EXPECT_FALSE(pdf->fitMode());
    EXPECT_DOUBLE_EQ(pages->property("contentY").toDouble(), scrolled) << "the zoom does not scroll";
}

TEST_F(DrawingPane, APageWhoseSceneNodeWasDroppedIsDrawnAgain)
{
    PaneWindow shown;
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    pane->setProperty("pdfData", PaneWindow::fixture("P0011_REV_E.pdf"));
    ASSERT_TRUE(shown.showActive());
    auto* pdf = pane->property("pdfViewer").value<PdfDrawingViewer*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdf->ready(); }, 10000));
    const QList<PdfPageItem*> pages = pageItemsIn(*shown.window()->contentItem());
    // The drawing has a single page, so the one item found is the page on show and its picture can
    // serve as the reference.
    ASSERT_EQ(pages.size(), 1);
    PdfPageItem& page = *pages.first();
    // The view fits the page to its width once the layout has rested, and draws it again at that
    // size: the picture is taken once the page is fitted, drawn, and two looks a moment apart agree.
    const QQuickItem* list = findItem(pane, "pdfPages");
    ASSERT_NE(list, nullptr);
    const auto fittedAndDrawn = [&] { return page.width() == list->width() - 32 && page.drawn(); };
    QImage drawn;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Asked before and after the two grabs: qWait runs the event loop, so the layout may
            // change the page in between, and then the attempt is thrown away and repeated.
            if (!fittedAndDrawn())
                return false;
            const QImage before = shownPart(*shown.window(), page);
            QTest::qWait(100);
            drawn = shownPart(*shown.window(), page);
            return fittedAndDrawn() && !drawn.isNull() && drawn == before;
        },
        10000));

    // Out of the window the item's node, and with it the only copy of the picture, is gone.
    QQuickItem* row = page.parentItem();
    // Only the visual parent changes. The QObject parent stays as it is, so leaving the scene does
    // not delete the page, and the reference remains valid.
    page.setParentItem(nullptr);
    // Runs the event loop, so the window can render without the page before it comes back.
    QTest::qWait(50);
    page.setParentItem(row);
    // The comparison is by pixel with the earlier picture, so a page that stays blank or returns
    // at another size fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPart(*shown.window(), page) == drawn; }, 10000))
        << "the page is drawn again as it was";
}

TEST_F(DrawingPane, BothDrawingsShowTheSwitchWithThePdfFirst)
{
    PaneWindow shown;
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    pane->setProperty("pdfData", PaneWindow::fixture("P0011_REV_E.pdf"));
    pane->setProperty("stepData", QByteArray("model"));
    ASSERT_TRUE(shown.showActive());

    // The buttons are found by their visible text, so these labels must match the QML ones to the
    // letter, symbols included.
    QQuickItem* toPdf = switchButton(pane, QStringLiteral("📄 PDF"));
    QQuickItem* toModel = switchButton(pane, QStringLiteral("🧊 3D (STEP)"));
    ASSERT_NE(toPdf, nullptr);
    ASSERT_NE(toModel, nullptr);
    EXPECT_TRUE(findItem(pane, "drawingSwitch")->isVisible());
    EXPECT_FALSE(pane->property("showingModel").toBool());
    EXPECT_EQ(snapshotOf(shown), QString()) << "the model is not shown";

    pane->setProperty("pdfName", QStringLiteral("P0011_REV_E.pdf"));
    pane->setProperty("stepName", QStringLiteral("P0011_REV_E.step"));
    QQuickItem* name = findItem(pane, "shownName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("P0011_REV_E.pdf"));

    click(*shown.window(), *toModel);
    // mouseClick returns once the click is handled, so the name and the flags are checked at once;
    // only the reading of the model needs a wait.
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("P0011_REV_E.step"));
    // `modelShown` is the choice made with the switch, `showingModel` what is in view. The two can
    // part: a model without a PDF is in view though nobody chose it.
    EXPECT_TRUE(pane->property("modelShown").toBool());
    EXPECT_TRUE(pane->property("showingModel").toBool());
    QObject* model = stepViewerOf(pane);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("ready").toBool(); }, 10000));

    click(*shown.window(), *toPdf);
    EXPECT_FALSE(pane->property("modelShown").toBool());
    EXPECT_FALSE(pane->property("showingModel").toBool());
    EXPECT_EQ(stepViewerOf(pane), model) << "the model stays read while the PDF shows";

    click(*shown.window(), *toModel);
    ASSERT_TRUE(pane->property("showingModel").toBool());
    // Comes after all the checks that need no 3D rendering, so a run on the software renderer
    // still covers those and skips only the pixels.
    if (shown.window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "Qt Quick 3D draws nothing without OpenGL; run under xvfb-run";

    // The snapshot is a PNG of the view with the cube drawn in it, once the window has shown it.
    QSignalSpy frames(shown.window(), &QQuickWindow::frameSwapped);
    // Asks for a frame even if nothing in the scene changes. The first swap counted may belong to
    // a frame begun earlier, so a second one is awaited.
    shown.window()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 2; }, 10000));
    const QString png = snapshotOf(shown);
    ASSERT_FALSE(png.isEmpty());
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(png.toLatin1()), "PNG"));
    EXPECT_GT(picture.width(), 400);
    EXPECT_GT(picture.height(), 300);
    // An alpha of 0 is fully transparent. The filled middle rules out an empty picture, and the
    // clear corner below rules out one with a painted background.
    EXPECT_GT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 0)
        << "the model covers the middle of the view";
    EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0) << "the host's background shows around it";
}

TEST_F(DrawingPane, AModelAloneShowsThe3DViewAndTheSameBytesAreReadOnce)
{
    PaneWindow shown;
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    const QByteArray model("model");
    pane->setProperty("stepData", model);
    ASSERT_TRUE(shown.showActive());
    EXPECT_FALSE(findItem(pane, "drawingSwitch")->isVisible());
    EXPECT_TRUE(pane->property("showingModel").toBool());
    QObject* viewer = stepViewerOf(pane);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->property("ready").toBool(); }, 10000));
    EXPECT_EQ(shown.reads, 1);

    pane->setProperty("stepData", model);
    // Gives a read that the property change may have queued the chance to run; without this an
    // unwanted second read could go unnoticed by the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.reads, 1);
    EXPECT_TRUE(viewer->property("ready").toBool());

    pane->setProperty("stepData", QByteArray("zly"));
    // This read ends in an error, so the wait is for the end of loading and not for `ready`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->property("loading").toBool(); }, 10000));
    EXPECT_EQ(findItem(pane, "stepOverlayText")->property("text").toString(),
              QStringLiteral("Nie udało się wczytać modelu STEP: plik STEP jest uszkodzony (3 błędów)"));
    EXPECT_EQ(snapshotOf(shown), QString());
}

TEST_F(DrawingPane, TheMeasureButtonIsOfferedByTheHostAndSaysWhenItRuns)
{
    PaneWindow shown;
    ASSERT_NE(shown.window(), nullptr);
    QObject* pane = shown.pane();
    pane->setProperty("stepData", QByteArray("model"));
    ASSERT_TRUE(shown.showActive());
    QQuickItem* measure = findItem(pane, "measureButton");
    ASSERT_NE(measure, nullptr);
    // Having a model is not enough: the button stays hidden until the host sets `measureEnabled`.
    EXPECT_FALSE(measure->isVisible());

    pane->setProperty("measureEnabled", true);
    ASSERT_TRUE(measure->isVisible());
    EXPECT_EQ(measure->property("text").toString(), QStringLiteral("🧊 Gabaryt z modelu 3D"));
    // The pane is known here only as a QObject, so there is no member pointer to its signal and
    // the text form looks it up at run time.
    QSignalSpy requests(pane, SIGNAL(measureRequested()));
    click(*shown.window(), *measure);
    EXPECT_EQ(requests.count(), 1);

    // Set from outside, as the host does while it calculates; the click alone only sends the
    // request.
    pane->setProperty("measuring", true);
    EXPECT_EQ(measure->property("text").toString(), QStringLiteral("Obliczanie…"));
    EXPECT_FALSE(measure->isEnabled());
    // The spy counts from its creation, so a total still at 1 shows that the disabled button sent
    // nothing.
    click(*shown.window(), *measure);
    EXPECT_EQ(requests.count(), 1);
}

// "🤖 Wstępna wycena AI" in the component editor with the model shown: the screen takes the 3D
// view's picture and the analysis sends it after the drawing. The whole program on a real core,
// the program's STEP reader on a real model (measured before the request), a local AI service.
TEST_F(DrawingPane, TheEditorSendsThePictureOfTheShownModelWithItsDrawing)
{
    // The program's reader keeps its mesh cache where the environment says, read at its start.
    static const QTemporaryDir cache;
    // The directory is static and so lasts until the process ends, just as the variable does.
    qputenv("WYCENIX_CACHE_DIR", cache.path().toUtf8());
    test::TestHttpServer service({chatReply(c45Answer())}, 1, std::chrono::seconds(120));
    QTemporaryDir root;
    CoreContext core;
    core.userDataDir = (root.path() + QStringLiteral("/uzytkownik")).toStdString();
    // Sends the AI requests to the local server. All fields of `core` have to be set before it is
    // moved into the application below.
    core.installation.aiServiceUrl = service.url();
    ScriptedPlatformServices platform;
    const QString workspace = root.path() + QStringLiteral("/wyceny");
    ASSERT_TRUE(QDir().mkpath(workspace));
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"onboardingDone": true})");
    // Closed, and so flushed to disk, before the application opens the workspace and reads it.
    settings.close();
    AppContext app(std::move(core), platform, AppContext::Options{workspace, QStringLiteral("dark"), false});
    ASSERT_TRUE(app.bridge().invoke("set_openrouter_config", Json{{"apiKey", "sk-test"}}));
    QQmlApplicationEngine engine; // goes before the context it shows
    prepareQml(engine);
    // Initial properties are applied while the root object is created, so they must be given
    // before load().
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
    engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    app.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.started(); }, 10000));

    const Offer created = app.offers().createOffer(NewOfferInput{}).value();
    // The files are laid straight into the offer's folder and picked up by the refresh. Their
    // common base name makes them one component, as the size of 1 below checks.
    for (const char* name : {"P0011_REV_E.pdf", "P0011_REV_E.step"}) {
        QFile file(workspace + u'/' + QString::fromStdString(created.folder) + u'/' +
                   QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PaneWindow::fixture(name));
    }
    const Offer offer = *app.offers().refreshOfferComponents(created.id).value();
    ASSERT_EQ(offer.components.size(), 1u);
    window->resize(1440, 900);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    app.router()->navigate(QString::fromStdString("/offers/" + offer.id + "/c/" + offer.components[0].id));
    QObject* screen = window->findChild<QObject*>(QStringLiteral("componentEditorScreen"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->property("busy").toBool(); }, 30000));

    screen->setProperty("modelShown", true);
    StepModelViewer* model = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The view may not exist yet when the property is set, so the search is part of the
            // wait. `model` keeps the last result, which lets the failure text tell a missing view
            // from a model that could not be read.
            model = window->findChild<StepModelViewer*>();
            return model != nullptr && model->ready();
        },
        60000))
        << (model != nullptr ? model->error().toStdString() : "no 3D view");
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "Qt Quick 3D draws nothing without OpenGL; run under xvfb-run";
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 2; }, 10000));

    // The click leads to a confirmation that takes its answer from this queue, so the answer has
    // to be there first.
    platform.confirmAnswers.enqueue(true);
    auto* button = window->findChild<QQuickItem*>(QStringLiteral("aiButton"));
    ASSERT_NE(button, nullptr);
    click(*window, *button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.requests().empty(); }, 60000));
    // The message content is a list whose order the checks rely on: the text at 0, the drawing at
    // 1 and the picture at 2.
    const Json parts = Json::parse(service.requests().front().body)["messages"][0]["content"];
    ASSERT_EQ(parts.size(), 3u) << "text, drawing and picture";
    EXPECT_EQ(parts[1]["file"]["file_data"],
              "data:application/pdf;base64," +
                  PaneWindow::fixture("P0011_REV_E.pdf").toBase64().toStdString());
    EXPECT_EQ(parts[2]["type"], "image_url");
    const std::string url = parts[2]["image_url"]["url"];
    const std::string prefix = "data:image/png;base64,";
    // Asserted before the prefix is cut off, so that only the prefix is removed. The failure text
    // stops after 40 characters, as the whole picture would follow.
    ASSERT_TRUE(url.starts_with(prefix)) << url.substr(0, 40);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(
        QByteArray::fromBase64(QByteArray::fromStdString(url.substr(prefix.size()))), "PNG"));
    EXPECT_GT(picture.width(), 200);
    EXPECT_GT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 0)
        << "the model covers the middle of the view";

    const auto* vm = screen->property("vm").value<ComponentEditorModel*>();
    ASSERT_NE(vm, nullptr);
    // A request that has arrived says nothing of its answer. The component is read only when the
    // run is over and the reply's material has been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->aiRunning(); }, 10000));
    EXPECT_EQ(vm->component().material.name, "Stal C45");
}

} // namespace
} // namespace wycenix
