#pragma once
// The shared state and procedures the windows call, each concern in its own
// header; this one forwards to all of them. The hand-off file (selection/Auswahl.h)
// and the field workers (selection/Bearbeiter.h) belong to the selection library.
#include "common/Datenbankfehler.h"
#include "common/Datum.h"
#include "common/Listen.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
