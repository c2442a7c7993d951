#pragma once
// The shared state and procedures the windows call, each concern in its own
// header; this one forwards to all of them.
#include "selection/Auswahl.h"
#include "selection/Bearbeiter.h"
#include "selection/Datenbankfehler.h"
#include "selection/Datum.h"
#include "selection/Listen.h"
#include "selection/Programmzustand.h"
#include "selection/Shell.h"
