#include "app/status_geometry.h"

#include "search/matching.h"
#include "search/walk.h"

namespace qx {

StatusGeometry ComputeStatusGeometry(const std::function<int(std::string_view)>& width, int tabWidth)
{
    StatusGeometry g;
    // A zero tab width would divide by zero; a font always has some width.
    g.TabWidth = tabWidth > 0 ? tabWidth : 1;
    g.WalkPathOffset = g.TabWidth * (width(Tr("Quorvix", kStatusWalkPrefix)) / g.TabWidth + 1) + width(Tr("Quorvix", kStatusPathLabel));
    g.CrcPathOffset = g.TabWidth * (width(Tr("Quorvix", kStatusCrcPrefix)) / g.TabWidth + 1);
    g.ComparePathOffset = g.TabWidth * (width(Tr("Quorvix", kStatusComparePrefix)) / g.TabWidth + 2);
    return g;
}

}  // namespace qx
