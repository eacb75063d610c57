/*
 * Keeps a table from device id to connection state and answers queries from it. The table starts
 * with the default device connected; the platform adds or changes entries through
 * Internal_SetInputDeviceConnectionState, which tells listeners about changes. Nothing here
 * removes an entry, so a disconnected device stays known and keeps its user.
 */
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

const TCHAR* LexToString(EInputDeviceConnectionState State)
{
	switch (State)
	{
	case EInputDeviceConnectionState::Invalid:
		return TEXT("Invalid");
	case EInputDeviceConnectionState::Unknown:
		return TEXT("Unknown");
	case EInputDeviceConnectionState::Disconnected:
		return TEXT("Disconnected");
	case EInputDeviceConnectionState::Connected:
		return TEXT("Connected");
	}
	// Reached only for a value outside the enumerators.
	return TEXT("Invalid");
}

namespace
{
// The base class constructor is protected, so Get needs a derived class to instantiate.
class FPlatformInputDeviceMapper final : public IPlatformInputDeviceMapper
{
};
}

IPlatformInputDeviceMapper& IPlatformInputDeviceMapper::Get()
{
	static FPlatformInputDeviceMapper Mapper;
	return Mapper;
}

IPlatformInputDeviceMapper::IPlatformInputDeviceMapper()
{
	// The keyboard and mouse are always there.
	DeviceStates.Add(GetDefaultInputDevice().GetId(), EInputDeviceConnectionState::Connected);
}

// A device without an entry has no user, even if its id is valid.
FPlatformUserId IPlatformInputDeviceMapper::GetUserForInputDevice(FInputDeviceId DeviceId) const
{
	return DeviceStates.Contains(DeviceId.GetId()) ? GetPrimaryPlatformUser() : PLATFORMUSERID_NONE;
}

// Unknown can mean that the device has no entry or that this state was reported for it.
EInputDeviceConnectionState IPlatformInputDeviceMapper::GetInputDeviceConnectionState(const FInputDeviceId DeviceId) const
{
	const EInputDeviceConnectionState* State = DeviceStates.Find(DeviceId.GetId());
	return State ? *State : EInputDeviceConnectionState::Unknown;
}

// Replaces the caller's array contents and includes disconnected devices.
int32 IPlatformInputDeviceMapper::GetAllInputDevices(TArray<FInputDeviceId>& OutInputDevices) const
{
	OutInputDevices.Reset();
	for (const auto& Pair : DeviceStates) OutInputDevices.Add(FInputDeviceId::CreateFromInternalId(Pair.Key));
	return OutInputDevices.Num();
}

int32 IPlatformInputDeviceMapper::GetAllConnectedInputDevices(TArray<FInputDeviceId>& OutInputDevices) const
{
	OutInputDevices.Reset();
	for (const auto& Pair : DeviceStates)
		if (Pair.Value == EInputDeviceConnectionState::Connected)
			OutInputDevices.Add(FInputDeviceId::CreateFromInternalId(Pair.Key));
	return OutInputDevices.Num();
}

// True means the report was accepted, not that anything changed: repeating the current state
// returns true without a broadcast.
bool IPlatformInputDeviceMapper::Internal_SetInputDeviceConnectionState(FInputDeviceId DeviceId,
                                                                        EInputDeviceConnectionState NewState)
{
	if (!DeviceId.IsValid() || NewState == EInputDeviceConnectionState::Invalid) return false;
	EInputDeviceConnectionState& State = DeviceStates.FindOrAdd(DeviceId.GetId());
	if (State == NewState) return true;
	State = NewState;
	// The entry is written first, so handlers that query the mapper see the new state, and a
	// device reported for the first time already resolves to the primary user. State refers into
	// the map and must not be used after this call, as a handler may add devices.
	OnInputDeviceConnectionChange.Broadcast(NewState, GetUserForInputDevice(DeviceId), DeviceId);
	return true;
}
