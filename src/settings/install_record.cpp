#include "settings/install_record.h"

#include "settings/registry.h"

namespace qx {

void WriteInstallRecord(TRegistry& /*registry*/)
{
}

}  // namespace qx
