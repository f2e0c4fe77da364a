#pragma once
// The game's sound effects, one function each. They return unscaled mono sound; the
// catalogue sets the final level and the fades.

#include "Dsp.h"

namespace dm::soundgen {

// Buttons and controls.
Signal ButtonClick();    // soft, bright tick
Signal CancelClick();    // lower, falling tock
Signal GearShift();      // lever clunk and latch click
Signal CountdownBeep();  // countdown number
Signal CountdownGo();    // countdown last step: higher, fuller, longer
Signal BusBought();      // coins rattle, then a bright "ching"
Signal BusSelected();    // the chosen bus gives two cheerful toots
Signal ItemUsed();       // shield switched on: rising shimmer

// Driving.
Signal EngineIdleLoop();   // diesel idle rumble, an exact two-second loop
Signal CrashHit();         // punchy thud with crunch and rattle
Signal GateMotor();        // electric motor whirr of a gate arm or turntable
Signal HornBlast();        // bus horn, two tones a major third apart
Signal ParkingBeep();      // the parking sensor's short high beep
Signal CoinPickup();       // two-note bright coin chime
Signal LifePickup();       // warm rising arpeggio
Signal CheckpointChime();  // two marimba notes rising a fifth
Signal StartBell();        // the conductor's double bell: off we go
Signal HeartPop();         // a life lost: a bubble bursting

// Results.
Signal ClearFanfare();  // brass fanfare for a clear or a win
Signal FailMotif();     // sad descending muted trombone
Signal StarStamp();     // a result star lands: sparkle chord and soft thump
Signal RewardStep();    // one reward marker collected: small pling
Signal GoldCount();     // counting ticks, even enough to repeat back to back

// The horn's voice, shared by the horn and the garage toots.
Signal HornTone(double lowHz, double highHz, double seconds, double resonanceHz);

}  // namespace dm::soundgen
