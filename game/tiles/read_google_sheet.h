#pragma once
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/tiles/sheet_service.h"

/// Reads the cells of one sheet of an online spreadsheet, one tile code name
/// per cell, and hands them to the LevelEditor on the same object, which
/// builds the grid. An editing aid started by hand (ReadSheet).
///
/// Failures are logged as one line, "ERROR: " and the reason, and change
/// nothing: neither SheetData nor the grid. The access key appears in no
/// log line, error text or file.
class ReadGoogleSheet : public engine::Component {
  public:
    /// The access key of the last read, filled from Service when a read
    /// starts; never set by the scene and never stored.
    std::string API_Key;
    // Editor-set (the scene assembly or the tile tool fills these).
    /// The spreadsheet document.
    std::string SheetID;
    /// The sheet (or range) to read.
    std::string SheetName;
    /// Where the service is and how the key is found.
    SheetServiceSettings Service;

    /// The cell texts of the last successful read, joined with "/".
    std::string SheetData;
    /// The counts of the last successful read with rows.
    int RowCount = 0;
    int ColumnCount = 0;

    /// Starts a read as a timed sequence and returns at once. Reads may
    /// overlap: each builds its grid when its answer arrives.
    void ReadSheet();
    /// How many reads have started and not yet finished.
    int readsInFlight() const { return readsInFlight_; }

  private:
    engine::Routine Fetch();

    int readsInFlight_ = 0;
};
