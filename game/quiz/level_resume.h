#pragma once

/// True while the game is entering PLAYING straight from SETTINGS. The
/// settings screen is opened over a level and closes back into PLAYING; that
/// is the level resuming, not a new one starting, so components that set a
/// level up on PLAYING (deal a deck, take the card count, send the start
/// event, start the tutorial) skip their set-up when this is true. Reads the
/// state controller's record; false when there is no controller or record.
bool IsResumingFromSettings();
