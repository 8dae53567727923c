#pragma once
// The operations of zarvon-full: those that read or write picture and sound
// files (building, extracting, checking, the game's old textures and
// patches, textures as pictures): the FULL rows of ZarvonOperations.h.

namespace winzarv {

class ZarvonContext;

void RunFullOperation(const ZarvonContext& context);

} // namespace winzarv
