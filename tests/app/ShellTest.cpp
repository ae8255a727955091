#include "shell/NavigationEntries.h"
#include "shell/RouteTable.h"
#include "shell/Router.h"
#include "shell/ShellModel.h"
#include "shell/WorkspaceLabel.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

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
    const ResolvedRoute editor = resolveRoute(QStringLiteral("/offers/OF1/c/C7"));
    EXPECT_EQ(editor.screen, QStringLiteral("ComponentEditor"));
    EXPECT_EQ(editor.path, QStringLiteral("/offers/OF1/c/C7"));
    EXPECT_EQ(editor.params.value(QStringLiteral("offerId")).toString(), QStringLiteral("OF1"));
    EXPECT_EQ(editor.params.value(QStringLiteral("componentId")).toString(), QStringLiteral("C7"));

    const ResolvedRoute card = resolveRoute(QStringLiteral("production/Z1/c/L2/print/"));
    EXPECT_EQ(card.screen, QStringLiteral("ProductionCard"));
    EXPECT_EQ(card.params.value(QStringLiteral("orderId")).toString(), QStringLiteral("Z1"));

    EXPECT_EQ(resolveRoute(QStringLiteral("/offers/OF1/print")).screen, QStringLiteral("OfferView"));
    EXPECT_EQ(resolveRoute(QStringLiteral("/production-scan")).screen, QStringLiteral("ProductionScan"));
    EXPECT_TRUE(resolveRoute(QStringLiteral("/settings")).params.isEmpty());
}

TEST(RouteTable, RedirectsEmptyAndUnknownPathsToTheDashboard)
{
    for (const char* path : {"", "/", "/nowhere", "/offers/OF1/x", "/Settings"}) {
        const ResolvedRoute route = resolveRoute(QString::fromUtf8(path));
        EXPECT_EQ(route.screen, QStringLiteral("Dashboard")) << path;
        EXPECT_EQ(route.path, QStringLiteral("/dashboard")) << path;
    }
}

TEST(ShellModel, MarksTheEntryWhosePathHoldsTheCurrentOne)
{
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
    for (const auto& c : cases) {
        router.navigate(QString::fromUtf8(c.path));
        EXPECT_EQ(shell.activeEntry(), QString::fromUtf8(c.active)) << c.path;
        EXPECT_EQ(shell.settingsActive(), c.settings) << c.path;
    }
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
    shell.setWorkspacePath(QStringLiteral("C:\\a\\b\\c"));
    EXPECT_TRUE(shell.hasWorkspace());
    EXPECT_EQ(shell.workspaceCaption(), QStringLiteral("Serwer wycen"));
    EXPECT_EQ(shell.workspaceLabel(), QStringLiteral("…/b/c"));
}

TEST(NavigationEntries, ListTheMainScreensInOrder)
{
    QStringList labels;
    for (const QVariant& entry : navigationEntries())
        labels.append(entry.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Pulpit"), QStringLiteral("Oferty"), QStringLiteral("Produkcja"),
                           QStringLiteral("Klienci"), QStringLiteral("Statystyki")}));
}

} // namespace
} // namespace wycenix
