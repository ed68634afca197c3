// The wind station's start-up, measurement cycle and shutdown.
//
// Each cycle reads the vane and draws its arrow and label in light blue, then samples the
// anemometer for two seconds with the arrow on the screen. Once the edges are counted the
// old readouts are drawn again in black (the only way anything is erased here), the new
// speed and average are computed and drawn in green, the arrow is drawn again in black and
// the dial redrawn in cyan where the arrow crossed it. Only then is the keyboard looked
// at, so when q ends the measurements the screen shows the dial without an arrow and the
// last readouts. A key pressed during the sampling waits in the keyboard until then.

#include "station/station.h"

#include "direction/vane.h"
#include "graphics/graph.h"
#include "platform/console.h"
#include "platform/cycle_log.h"
#include "speed/pulses.h"
#include "speed/readouts.h"
#include "station/dial.h"

namespace ws {

std::int16_t DriverCode = 0;
std::int16_t ModeCode = 0;
std::int16_t StartStatus = 0;
std::uint8_t LastKey = 0;

namespace {

constexpr std::string_view kTitle = "** DIREZIONE E VELOCITA' DEL  VENTO **";
constexpr std::string_view kQuitPrompt = "Premi 'q' per terminare";
constexpr std::string_view kExitPrompt = "Premi 'invio ' per uscire";

void StartUp() {
  ClearConsole();
  DriverCode = Detect;
  InitGraph(DriverCode, ModeCode, DriverPath);
  StartStatus = GraphResult();
  // After a failed start the next graphics call ends the program with the kernel's error.
  if (StartStatus == grOk)
    SetColor(Color::kMagenta);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(20, 10, kTitle);
  SetTextStyle(DefaultFont, HorizDir, 0);
  SetColor(Color::kRed);
  OutTextXY(230, 470, kQuitPrompt);
  SetColor(Color::kCyan);
  DrawDial();
  CycleCount = 1;
  SpeedSum = 0;
}

void MeasurementCycle() {
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetColor(Color::kLightBlue);
  LastCode = ReadVaneCode();
  DrawArrow(LastCode);

  SetTextStyle(DefaultFont, HorizDir, 2);
  const std::uint16_t edges = CountPulses();

  UpdateSpeeds(edges);
  ReportCycle({.cycle = CycleCount - 1,
               .code = LastCode,
               .edges = edges,
               .speed_kmh = InstantSpeed,
               .average_kmh = AverageSpeed});

  ShowReadouts();

  SetTextStyle(DefaultFont, HorizDir, 3);
  SetColor(Color::kBlack);
  DrawArrow(LastCode);

  SetColor(Color::kCyan);
  SetTextStyle(DefaultFont, HorizDir, 0);
  DrawDial();

  if (KeyWaiting())
    LastKey = ReadConsoleKey();
}

[[noreturn]] void ShutDown() {
  SetColor(Color::kBlack);
  OutTextXY(230, 470, kQuitPrompt);
  SetColor(Color::kRed);
  OutTextXY(228, 470, kExitPrompt);
  // The line's content is not used; reading from the console cannot fail.
  ReadConsoleLine();
  EndProgram(0);
}

}  // namespace

void RunStation() {
  StartUp();
  do {
    MeasurementCycle();
  } while (LastKey != kQuitKey);
  ShutDown();
}

void ResetProgramState() {
  DriverCode = 0;
  ModeCode = 0;
  StartStatus = 0;
  LastKey = 0;
  LastCode = 0;
  InstantSpeed = 0;
  SpeedSum = 0;
  AverageSpeed = 0;
  CycleCount = 0;
  SpeedText.clear();
  AverageText.clear();
  ResetGraphics();
  ResetConsole();
}

}  // namespace ws
