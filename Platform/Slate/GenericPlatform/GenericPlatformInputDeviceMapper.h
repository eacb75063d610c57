#pragma once
// Which input devices the platform has, which player each belongs to, and whether it is
// connected. There is one player (user 0); device 0 is the keyboard and mouse, device 1
// the gamepad. The headless platform input (FHeadlessPlatformInput) reports the
// gamepad's connection here; every change of a device's state is broadcast.
//
// Game thread only.
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "CoreTypes.h"
#include "Delegates/DelegateCombinations.h"

// What the player and device identifiers share: a number of the platform's, -1 for none.
template <typename IdType>
struct TInputIdentifier
{
	static IdType CreateFromInternalId(int32 InInternalId)
	{
		IdType Id;
		Id.InternalId = InInternalId;
		return Id;
	}
	bool IsValid() const { return InternalId >= 0; }
	friend bool operator==(const IdType& A, const IdType& B) { return A.InternalId == B.InternalId; }
	friend bool operator!=(const IdType& A, const IdType& B) { return !(A == B); }
	friend uint32 GetTypeHash(const IdType& Id) { return static_cast<uint32>(Id.InternalId); }

protected:
	int32 InternalId = -1;
};

// A player of the platform (not a widget user index, though user 0 is both).
struct FPlatformUserId : public TInputIdentifier<FPlatformUserId>
{
	int32 GetInternalId() const { return InternalId; }
};

struct FInputDeviceId : public TInputIdentifier<FInputDeviceId>
{
	int32 GetId() const { return InternalId; }
};

inline const FPlatformUserId PLATFORMUSERID_NONE = FPlatformUserId();
inline const FInputDeviceId INPUTDEVICEID_NONE = FInputDeviceId();

enum class EInputDeviceConnectionState : uint8
{
	Invalid,
	Unknown,
	Disconnected,
	Connected,
};

const TCHAR* LexToString(EInputDeviceConnectionState State);

DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnUserInputDeviceConnectionChange, EInputDeviceConnectionState /*NewConnectionState*/,
                                       FPlatformUserId /*PlatformUserId*/, FInputDeviceId /*InputDeviceId*/);

class IPlatformInputDeviceMapper
{
public:
	// The platform's mapper, made on first use; it lives as long as the program.
	static IPlatformInputDeviceMapper& Get();

	virtual ~IPlatformInputDeviceMapper() = default;

	FOnUserInputDeviceConnectionChange& GetOnInputDeviceConnectionChange() { return OnInputDeviceConnectionChange; }

	FPlatformUserId GetPrimaryPlatformUser() const { return FPlatformUserId::CreateFromInternalId(0); }
	// The keyboard and mouse.
	FInputDeviceId GetDefaultInputDevice() const { return FInputDeviceId::CreateFromInternalId(0); }
	// Every device is the primary user's.
	FPlatformUserId GetUserForInputDevice(FInputDeviceId DeviceId) const;
	EInputDeviceConnectionState GetInputDeviceConnectionState(const FInputDeviceId DeviceId) const;
	int32 GetAllInputDevices(TArray<FInputDeviceId>& OutInputDevices) const;
	int32 GetAllConnectedInputDevices(TArray<FInputDeviceId>& OutInputDevices) const;

	// What the platform calls when a device comes or goes: records the state and, when it
	// changed, broadcasts it. False for an invalid device or state.
	bool Internal_SetInputDeviceConnectionState(FInputDeviceId DeviceId, EInputDeviceConnectionState NewState);

protected:
	IPlatformInputDeviceMapper();

private:
	TMap<int32, EInputDeviceConnectionState> DeviceStates;
	FOnUserInputDeviceConnectionChange OnInputDeviceConnectionChange;
};
