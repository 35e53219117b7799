#include "cli/cli_host.h"

#include <unistd.h>

#include "platform/tr_text.h"
#include "search/abort_flag.h"

namespace qx::cli {

CliHost::CliHost(int outFd, int statusFd)
    : status_(statusFd),
      outputIsStatusTerminal_(status_.Enabled() && ::isatty(outFd) == 1),
      writer_(outFd, [this] {
          // Result lines and the status line share the screen: take the
          // status line away so a result line does not start behind it.
          if (outputIsStatusTerminal_)
              status_.Clear();
      })
{
}

std::string CliHost::FitPath(std::string_view path, PathSlot slot)
{
    if (slot == PathSlot::Walk || slot == PathSlot::Compare)
        path_.assign(path);
    Redraw();
    // The window's status texts are not shown here; the engine's text
    // needs no path.
    return {};
}

void CliHost::ProcessMessages()
{
    writer_.FlushIfStale();
    Redraw();
}

void CliHost::SetProgress(int /*position*/, int /*maximum*/)
{
    if (!writer_.Flush())
        AbortFlag.store(true);  // the output is gone: nobody reads the rest
}

void CliHost::AppendRow(ResultRow&& row)
{
    writer_.Append(row);
    // Stop the search when the output is gone: nobody reads the rest.
    if (writer_.Failed())
        AbortFlag.store(true);
}

bool CliHost::Finish()
{
    bool ok = writer_.Flush();
    status_.Clear();
    return ok;
}

void CliHost::Redraw()
{
    if (!status_.Due())
        return;
    if (comparing_)
        status_.Update(Tr("quorvix-find", "comparing ") + (percent_.empty() ? std::string("0%") : percent_) + "  ", path_);
    else
        status_.Update(Tr("quorvix-find", "searching  "), path_);
}

}  // namespace qx::cli
