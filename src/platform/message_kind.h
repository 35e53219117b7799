// The kinds of box the message service shows, shared by the plain code that
// asks questions (delete, move, folder and mask rules) and the service that
// shows them.
#pragma once

namespace qx {

// Error: error icon, OK; Question: question icon, Yes and No; Warning:
// warning icon, OK; Information: information icon, OK.
enum class MsgKind { Error = 0, Question = 1, Warning = 2, Information = 3 };

}  // namespace qx
