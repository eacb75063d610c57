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

// A player of the platform (not a widget user index, though user 0 is both).
struct FPlatformUserId
{
	FPlatformUserId() = default;
	static FPlatformUserId CreateFromInternalId(int32 InInternalId)
	{
		FPlatformUserId Id;
		Id.InternalId = InInternalId;
		return Id;
	}
	int32 GetInternalId() const { return InternalId; }
	bool IsValid() const { return InternalId >= 0; }
	friend bool operator==(const FPlatformUserId& A, const FPlatformUserId& B) { return A.InternalId == B.InternalId; }
	friend bool operator!=(const FPlatformUserId& A, const FPlatformUserId& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FPlatformUserId& Id) { return static_cast<uint32>(Id.InternalId); }

private:
	int32 InternalId = -1;
};

struct FInputDeviceId
{
	FInputDeviceId() = default;
	static FInputDeviceId CreateFromInternalId(int32 InInternalId)
	{
		FInputDeviceId Id;
		Id.InternalId = InInternalId;
		return Id;
	}
	int32 GetId() const { return InternalId; }
	bool IsValid() const { return InternalId >= 0; }
	friend bool operator==(const FInputDeviceId& A, const FInputDeviceId& B) { return A.InternalId == B.InternalId; }
	friend bool operator!=(const FInputDeviceId& A, const FInputDeviceId& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FInputDeviceId& Id) { return static_cast<uint32>(Id.InternalId); }

private:
	int32 InternalId = -1;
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
