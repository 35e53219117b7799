#include "settings/command_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using A = CommandLineAction;
const A kUninstall{A::Uninstall};
A Page(int n) { return {A::Page, n}; }

struct ScanCase {
    const char* Line;
    std::vector<A> Actions;
};

TEST(ScanCommandLineText, SwitchesAndWhatStopsTheScan)
{
    const std::vector<ScanCase> cases = {
        {"/opt/qx/quorvix", {}},
        {"quorvix -PAGE 2", {Page(2)}},
        {"quorvix /page 3", {Page(3)}},
        {"quorvix -page    4", {Page(4)}},
        {"quorvix -page 12", {Page(1)}},
        {"quorvix -page 7", {Page(7)}},
        {"quorvix -page 0 -uninstall", {}},
        {"quorvix -page x -uninstall", {}},
        {"quorvix -page", {}},
        {"quorvix -page ", {}},
        {"quorvix -page2 -page 4", {Page(4)}},
        {"quorvix -page\t2", {}},
        {"quorvix -page 2 -uninstall", {Page(2)}},
        {"quorvix -uninstall -page 2", {kUninstall, Page(2)}},
        {"quorvix /Uninstall", {kUninstall}},
        {"quorvix -UNINSTALL -uninstall", {kUninstall, kUninstall}},
        {"quorvix -uninstallx", {}},
        {"quorvix -uninstall\t", {}},
        {"quorvix --uninstall", {kUninstall}},
        {"/home/me/uninstall", {kUninstall}},
        {"quorvix \"-uninstall\" \"-page 2\"", {}},
        {"quorvix \"-page 2 -uninstall", {}},
        {"\"/opt/my apps/quorvix\" -page 3", {Page(3)}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(ScanCommandLineText(c.Line), c.Actions) << c.Line;
}

TEST(RebuildCommandLine, QuotesOnlyArgumentsWithSpaces)
{
    EXPECT_EQ(RebuildCommandLine({"/opt/my apps/quorvix", "-page", "2", "a\tb"}),
              "\"/opt/my apps/quorvix\" -page 2 a\tb");
    // A quoted argument never reads as a switch.
    EXPECT_EQ(ScanCommandLineText(RebuildCommandLine({"quorvix", "-page 2", "-uninstall now"})),
              std::vector<A>{});
    EXPECT_EQ(RebuildCommandLine({}), "");
}

}  // namespace
}  // namespace qx
