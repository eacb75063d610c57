/*
 * Supplies the hit result's two object getters and the ready-made attachment and detachment rules
 * that other code refers to by name.
 */
#include "Engine/EngineTypes.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

AActor* FHitResult::GetActor() const { return HitActor.Get(); }

UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// The rules stand for location, rotation and scale in that order: a child of world scale 2 under a
// parent of scale 3 stays at 2, so its relative scale becomes 2/3.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld, false);
// The single rule covers scale as well, so that same child would end at the parent's world scale
// of 3.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
