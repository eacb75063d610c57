/*
 * Fills a view from the component's world transform and lens settings, ignoring the time step.
 * Auto-activation lets the camera manager, which skips inactive cameras, find it.
 */
#include "Camera/CameraComponent.h"

UCameraComponent::UCameraComponent() { bAutoActivate = true; }

void UCameraComponent::GetCameraView(float /*DeltaTime*/, FMinimalViewInfo& DesiredView)
{
	DesiredView.Location = GetComponentLocation();
	DesiredView.Rotation = GetComponentRotation();
	DesiredView.FOV = FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}
