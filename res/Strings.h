// The string table as Qt strings.
#pragma once

#include <QString>

/// The string resource with that identifier, or an empty string when there is none.
QString LoadString(int id);

/// The status-bar prompt of a command: the part of its string before the line break.
QString CommandPrompt(int commandId);

/// The tooltip of a command: the part of its string after the line break (empty if none).
QString CommandTooltip(int commandId);
