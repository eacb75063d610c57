/*
 * Records texture clears and uploads into the current GPU batch. Both take the render lock, fetch
 * the device context, prepare the texture, record one Vulkan command followed by a barrier, and
 * add a log entry only while the pass log is recording. Without a context they return with nothing
 * recorded.
 */
#include "RHICommandList.h"

#include "Private/RenderInternal.h"
#include "RenderLogs.h"
#include "Vulkan/VulkanContext.h"

#include <cstring>

FRHICommandListImmediate& FRHICommandListImmediate::Get()
{
	// Never deleted, so no static destructor can end the list while other code still uses it
	// during exit.
	static FRHICommandListImmediate* List = new FRHICommandListImmediate; // used until exit
	return *List;
}

void FRHIComputeCommandList::ClearTexture(FRHITexture* Texture, const FLinearColor& Color)
{
	if (!Texture) return;
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	TvVulkan::FContext* Context = TvVulkan::FContext::Get();
	if (!Context) return;
	auto* VT = static_cast<TvVulkan::FVulkanTexture*>(Texture);
	Context->PrepareTexture(VT);
	VkClearColorValue Value{};
	Value.float32[0] = Color.R;
	Value.float32[1] = Color.G;
	Value.float32[2] = Color.B;
	Value.float32[3] = Color.A;
	const VkImageSubresourceRange Range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	vkCmdClearColorImage(Context->GetCommandBuffer(), VT->Image, VK_IMAGE_LAYOUT_GENERAL, &Value, 1, &Range);
	Context->Barrier();
	if (!FRenderPassLog::IsRecording()) return;
	FRenderLogEntry Entry = TvRender::MakeEntry(ERenderLogKind::Clear, CurrentPass);
	Entry.Name = Texture->GetName();
	Entry.Color = Color;
	FRenderPassLog::Get().Add(std::move(Entry));
}

namespace TvRender
{
FRHITexture* CreateTexture(const FRHITextureCreateDesc& Desc) { return TvVulkan::FVulkanTexture::Create(Desc); }

void UploadTexture(FRHITexture* Texture, const TArray<uint8>& Data)
{
	if (!Texture) return;
	// Rows are packed, so a 4 by 2 PF_FloatRGBA texture needs 4 * 2 * 8 = 64 bytes. The factors
	// are widened before multiplying to keep large sizes from overflowing int32.
	const SIZE_T Expected = static_cast<SIZE_T>(Texture->GetSizeX()) * static_cast<SIZE_T>(Texture->GetSizeY()) *
	                        static_cast<SIZE_T>(GPixelFormats[Texture->GetFormat()].BlockBytes);
	// The memcpy below reads Expected bytes from Data, so a shorter array would be read past its
	// end.
	if (static_cast<SIZE_T>(Data.Num()) != Expected)
	{
		UE_LOG(LogRHI, Error, TEXT("Upload to \"%s\" has %d bytes, the texture %zu; nothing uploaded"),
		       *Texture->GetName(), Data.Num(), static_cast<size_t>(Expected));
		return;
	}
	std::lock_guard<std::recursive_mutex> RenderLock(TvVulkan::GetRenderLock());
	TvVulkan::FContext* Context = TvVulkan::FContext::Get();
	if (!Context) return;
	TvVulkan::FVulkanBuffer* Staging = Context->AllocateStaging(Expected);
	if (!Staging) return;
	std::memcpy(Staging->Mapped, Data.GetData(), Expected);
	auto* VT = static_cast<TvVulkan::FVulkanTexture*>(Texture);
	Context->PrepareTexture(VT);
	// The row length and image height stay zero, which tells Vulkan that the buffer rows are
	// tightly packed.
	VkBufferImageCopy Region{};
	Region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
	Region.imageExtent = {static_cast<uint32>(Texture->GetSizeX()), static_cast<uint32>(Texture->GetSizeY()), 1};
	vkCmdCopyBufferToImage(Context->GetCommandBuffer(), Staging->Buffer, VT->Image, VK_IMAGE_LAYOUT_GENERAL, 1, &Region);
	Context->Barrier();
	if (!FRenderPassLog::IsRecording()) return;
	FRenderLogEntry Entry = MakeEntry(ERenderLogKind::Upload, nullptr);
	Entry.Name = Texture->GetName();
	FRenderPassLog::Get().Add(std::move(Entry));
}
}
