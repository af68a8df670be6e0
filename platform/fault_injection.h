#pragma once
// Lets tests make one platform service refuse, so every start-up failure path
// can be driven without broken hardware. Nothing arms a fault outside tests.
namespace plat {

// AudioOutput: the sound card refuses to open (the game then runs silent).
// InitInput, InitKeyboard, EnumJoysticks: the input service, the keyboard and
// the controller list refuse in turn.
enum class Fault {
  CreateWindow,
  CreateGraphicsDevice,
  InitInput,
  InitSound,
  AudioOutput,
  InitKeyboard,
  EnumJoysticks,
  ResetGraphicsDevice,  // the window system refuses to switch window / full screen
  PrimaryBuffer,        // the output's primary buffer cannot be made
  Count
};

void ArmFault(Fault fault);
void ClearFaults();
// True when the fault is armed (it stays armed until cleared).
bool FaultArmed(Fault fault);

}  // namespace plat
