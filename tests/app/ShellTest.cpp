/*
 * Checks what surrounds the screens without opening a window: how paths become routes and labels,
 * what the sidebar and workspace status report, and whether colours and translations can be read.
 * A path given to the Router shows up in the ShellModel built on it, so those tests navigate first
 * and read the model afterwards. The route, label and navigation entry tests call plain functions.
 * The Theme test measures contrast with the helper functions above it, while the translation test
 * changes the running application and therefore depends on the order of its steps.
 */
#include "shell/NavigationEntries.h"
#include "shell/QtTranslations.h"
#include "shell/RouteTable.h"
#include "shell/Router.h"
#include "shell/ShellModel.h"
#include "shell/Theme.h"
#include "shell/WorkspaceLabel.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace wycenix {
namespace {

// Slash and backslash both separate pieces, and a trailing separator adds none.
// "/mnt/serwer/dane/wyceny/" has four pieces, so the last two stay behind an ellipsis; a server
// and share name are only two and come back untouched, leading backslashes included. An empty path
// gives a prompt instead of an empty label.
TEST(WorkspaceLabel, ShortensPathsOfMoreThanTwoPieces)
{
    const struct {
        const char* path;
        const char* label;
    } cases[] = {
        {"", "Kliknij aby ustawić"},    {"\\\\serwer\\dane", "\\\\serwer\\dane"},
        {"C:\\a\\b\\c", "…/b/c"},       {"D:\\Firma\\Wyceny\\2025", "…/Wyceny/2025"},
        {"/srv/wyceny", "/srv/wyceny"}, {"/mnt/serwer/dane/wyceny/", "…/dane/wyceny"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workspaceLabel(QString::fromUtf8(c.path)), QString::fromUtf8(c.label)) << c.path;
}

TEST(RouteTable, ResolvesScreensWithParameters)
{
    // The literal pieces "offers" and "c" pick the screen, and the pieces between them become
    // named parameters: OF1 the offerId, C7 the componentId.
    const ResolvedRoute editor = resolveRoute(QStringLiteral("/offers/OF1/c/C7"));
    EXPECT_EQ(editor.screen, QStringLiteral("ComponentEditor"));
    EXPECT_EQ(editor.path, QStringLiteral("/offers/OF1/c/C7"));
    EXPECT_EQ(editor.params.value(QStringLiteral("offerId")).toString(), QStringLiteral("OF1"));
    EXPECT_EQ(editor.params.value(QStringLiteral("componentId")).toString(), QStringLiteral("C7"));

    // A missing leading slash and an extra trailing one do not keep a path from resolving.
    const ResolvedRoute card = resolveRoute(QStringLiteral("production/Z1/c/L2/print/"));
    EXPECT_EQ(card.screen, QStringLiteral("ProductionCard"));
    EXPECT_EQ(card.params.value(QStringLiteral("orderId")).toString(), QStringLiteral("Z1"));

    // An offer's print path opens the same screen as the offer, unlike the production card above,
    // which has a screen of its own.
    EXPECT_EQ(resolveRoute(QStringLiteral("/offers/OF1/print")).screen, QStringLiteral("OfferView"));
    // Pieces are compared whole: "production-scan" must not be taken for "production" with
    // something after it.
    EXPECT_EQ(resolveRoute(QStringLiteral("/production-scan")).screen, QStringLiteral("ProductionScan"));
    EXPECT_TRUE(resolveRoute(QStringLiteral("/settings")).params.isEmpty());
}

TEST(RouteTable, RedirectsEmptyAndUnknownPathsToTheDashboard)
{
    // Matching is exact to the end and to the case. "/offers/OF1/x" does not fall back to the
    // offer it begins with, and "/Settings" is not "/settings". The resolved path is replaced too,
    // so the unknown one is not carried further.
    for (const char* path : {"", "/", "/nowhere", "/offers/OF1/x", "/Settings"}) {
        const ResolvedRoute route = resolveRoute(QString::fromUtf8(path));
        EXPECT_EQ(route.screen, QStringLiteral("Dashboard")) << path;
        EXPECT_EQ(route.path, QStringLiteral("/dashboard")) << path;
    }
}

TEST(ShellModel, MarksTheEntryWhosePathHoldsTheCurrentOne)
{
    // The shell follows this router, so the router is declared first and destroyed last.
    Router router;
    ShellModel shell(router);
    const struct {
        const char* path;
        const char* active;
        bool settings;
    } cases[] = {
        {"/offers/OF1", "/offers", false},
        {"/offers/OF1/c/C2", "/offers", false},
        {"/production/Z1/c/L1/print", "/production", false},
        {"/production-scan", "", false},
        {"/settings", "", true},
        {"/nowhere", "/dashboard", false},
    };
    // One router and one shell serve all the rows, so a row also shows that the state of the row
    // before it was replaced. Settings has a flag instead of an entry, which is why its active
    // entry is empty, and "/nowhere" marks the dashboard because the redirect comes first.
    for (const auto& c : cases) {
        router.navigate(QString::fromUtf8(c.path));
        EXPECT_EQ(shell.activeEntry(), QString::fromUtf8(c.active)) << c.path;
        EXPECT_EQ(shell.settingsActive(), c.settings) << c.path;
    }
    // A shared beginning is not enough; the entry's path must end where a piece of the current
    // path ends.
    EXPECT_FALSE(isEntryActive(QStringLiteral("/offers"), QStringLiteral("/offersx")));
}

TEST(ShellModel, OnboardingHidesTheSidebarAndTheSidebarStartsCollapsed)
{
    Router router;
    ShellModel shell(router);
    EXPECT_TRUE(shell.sidebarCollapsed());
    EXPECT_FALSE(shell.isOnboarding());
    router.navigate(QStringLiteral("/onboarding"));
    EXPECT_TRUE(shell.isOnboarding());
    // Onboarding is read from the current path and is no lasting mode: leaving the route ends it.
    router.navigate(QStringLiteral("/dashboard"));
    EXPECT_FALSE(shell.isOnboarding());
    shell.toggleSidebar();
    EXPECT_FALSE(shell.sidebarCollapsed());
}

TEST(ShellModel, WorkspaceStatusFollowsThePath)
{
    Router router;
    ShellModel shell(router);
    EXPECT_FALSE(shell.hasWorkspace());
    EXPECT_EQ(shell.workspaceCaption(), QStringLiteral("Brak lokalizacji"));
    // The caption only tells whether a workspace is set; the label shortens the path by the same
    // rule as the workspaceLabel function.
    shell.setWorkspacePath(QStringLiteral("C:\\a\\b\\c"));
    EXPECT_TRUE(shell.hasWorkspace());
    EXPECT_EQ(shell.workspaceCaption(), QStringLiteral("Serwer wycen"));
    EXPECT_EQ(shell.workspaceLabel(), QStringLiteral("…/b/c"));
}

TEST(NavigationEntries, ListTheMainScreensInOrder)
{
    // The labels are gathered into one list, so a missing, added or moved entry fails the
    // comparison.
    QStringList labels;
    for (const QVariant& entry : navigationEntries())
        labels.append(entry.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Pulpit"), QStringLiteral("Oferty"), QStringLiteral("Produkcja"),
                           QStringLiteral("Klienci"), QStringLiteral("Statystyki")}));
}

// WCAG's relative luminance of an opaque colour.
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma for a channel between 0 and 1; near black the curve is a straight
    // line.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour is put on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, the highest ratio, and a colour on itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent colour laid over an opaque ground.
QColor over(const QColor& tint, double alpha, const QColor& ground)
{
    // The contrast formula ignores alpha, so a tint has to be mixed into its ground before it is
    // measured. With alpha 0.15, a tint channel of 0.2 over a ground of 1 becomes 0.03 + 0.85 =
    // 0.88.
    return QColor::fromRgbF(float(tint.redF() * alpha + ground.redF() * (1 - alpha)),
                            float(tint.greenF() * alpha + ground.greenF() * (1 - alpha)),
                            float(tint.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

TEST(Theme, LightTextMeetsAaOnEverySurfaceAndTint)
{
    // The name is set before the lists are filled, because they hold copies of the colours and
    // would not follow a later change.
    Theme theme;
    theme.setName(QStringLiteral("light"));
    const std::vector<std::pair<const char*, QColor>> texts = {{"text", theme.text()},
                                                               {"textMuted", theme.textMuted()},
                                                               {"textFaint", theme.textFaint()},
                                                               {"brandText", theme.brandText()},
                                                               {"accentText", theme.accentText()},
                                                               {"violetText", theme.violetText()},
                                                               {"warnText", theme.warnText()},
                                                               {"dangerText", theme.dangerText()}};
    const std::vector<std::pair<const char*, QColor>> grounds = {{"background", theme.background()},
                                                                 {"sidebar", theme.sidebar()},
                                                                 {"surface", theme.surface()},
                                                                 {"surfaceAlt", theme.surfaceAlt()},
                                                                 {"hover", theme.hover()}};
    // Eight texts on five grounds make forty pairs; 4.5 is the AA minimum for text of normal size.
    for (const auto& [textName, text] : texts) {
        for (const auto& [groundName, ground] : grounds)
            EXPECT_GE(contrast(text, ground), 4.5) << textName << " on " << groundName;
    }
    // A tone's text on its own tint (status pills, the won tile, the active navigation entry).
    for (const auto& [tone, text] :
         {std::pair{Theme::brand(), theme.brandText()}, std::pair{Theme::accent(), theme.accentText()},
          std::pair{Theme::violet(), theme.violetText()}, std::pair{Theme::warn(), theme.warnText()},
          std::pair{Theme::danger(), theme.dangerText()}}) {
        // The two grounds are tinted with different strengths, 0.15 and 0.12, so both mixtures are
        // measured.
        EXPECT_GE(contrast(text, over(tone, 0.15, theme.surface())), 4.5) << text.name().toStdString();
        EXPECT_GE(contrast(text, over(tone, 0.12, theme.surfaceAlt())), 4.5) << text.name().toStdString();
    }
    // White symbols on a status step's disc.
    for (const QVariant& tone : theme.statusTextColors())
        EXPECT_GE(contrast(Qt::white, tone.value<QColor>()), 4.5)
            << tone.value<QColor>().name().toStdString();
    // The dark palette writes the tones themselves.
    theme.setName(QStringLiteral("dark"));
    EXPECT_EQ(theme.accentText(), Theme::accent());
}

TEST(QtTranslations, QtsOwnTextsAreShownInPolishAndAMissingCatalogIsNoError)
{
    // The empty folder comes first: once a translator is installed it answers for the whole
    // application, and the untranslated text could no longer be seen.
    QTemporaryDir empty;
    EXPECT_EQ(installQtPolish(*QCoreApplication::instance(), empty.path()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));

    // The test owns the translator, and destroying it also takes it out of the application, so
    // later tests get Qt's own texts again.
    const std::unique_ptr<QTranslator> polish(
        installQtPolish(*QCoreApplication::instance(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    ASSERT_NE(polish, nullptr) << "Qt's Polish catalogs (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
}

} // namespace
} // namespace wycenix
