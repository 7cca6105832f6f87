/*
 * Turns a record's characteristic and damage bit masks into display sentences in a fixed order.
 * Some related bits merge into one sentence, and bits with no sentence of their own add nothing.
 */
#include "viruslist/virus_information.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(VirusInformation, SentencesInTheirOrder) {
  EXPECT_EQ(
      CharacteristicTexts(0x03FF),
      (std::vector<std::string>{
          "Infects Fixed Disk Partition Table", "Infects Floppy and Fixed Disk Boot Sector",
          "Infects COM, EXE and Overlay Files", "Infects COMMAND.COM", "Virus Remains Resident",
          "Virus Uses Self-Encryption", "Virus Uses STEALTH Techniques"}));
  // Set without their neighbours, these two bits give separate, narrower sentences instead of the
  // merged ones seen in 0x03FF.
  EXPECT_EQ(CharacteristicTexts(0x0100 | 0x0040),
            (std::vector<std::string>{"Infects Fixed Disk Boot Sector", "Infects Overlay Files"}));
  EXPECT_EQ(CharacteristicTexts(0x0050),
            (std::vector<std::string>{"Infects COM and Overlay Files"}));
  EXPECT_TRUE(CharacteristicTexts(0xFC00).empty());
  EXPECT_EQ(DamageTexts(0x21), (std::vector<std::string>{"Corrupts or overwrites the boot sector",
                                                         "Corrupts program or overlay files"}));
  EXPECT_TRUE(DamageTexts(0xC0).empty());
}

}  // namespace
}  // namespace korvane
