/*
 * Finds a subsystem's game instance by casting its outer object.
 */
#include "Subsystems/GameInstanceSubsystem.h"

UGameInstanceSubsystem::UGameInstanceSubsystem() = default;

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }
