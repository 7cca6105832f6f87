/*
 * Tests the Ems manager built from a machine profile. When the manager is absent, the calls tried
 * here report an internal error. When it is present, allocation is counted against the profile's
 * page total. Mapping logical pages into the four 16 KB frame slots decides which bytes frame
 * reads and writes reach.
 */
#include "pc/ems/ems.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

// Builds an Ems from a default MachineProfile with only the presence flag and total page count
// set.
Ems MakeEms(bool present, std::uint16_t pages) {
  MachineProfile p;
  p.ems_present = present;
  p.ems_pages = pages;
  return Ems(p);
}

TEST(Ems, AbsentManagerHasNoDriverNameAndFailsEveryCall) {
  Ems ems = MakeEms(false, 64);
  EXPECT_EQ(ems.DriverName(), (std::array<char, 8>{}));
  EXPECT_EQ(ems.GetPageFrame().status, ems_status::kInternalError);
  EXPECT_EQ(ems.Allocate(8).status, ems_status::kInternalError);
}

TEST(Ems, AllocationCountsPages) {
  Ems ems = MakeEms(true, 10);
  const auto name = ems.DriverName();
  EXPECT_EQ(std::string(name.begin(), name.end()), "EMMXXXX0");
  EXPECT_GT(ems.GetPageFrame().value, 0x9FFF);
  EXPECT_EQ(ems.Allocate(0).status, ems_status::kZeroPages);
  // With 10 pages, 11 exceeds the total; once 8 are taken, 3 exceeds the 2 left and gives a
  // different status.
  EXPECT_EQ(ems.Allocate(11).status, ems_status::kMoreThanTotal);
  const auto h = ems.Allocate(8);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(ems.GetPageCounts().value.free, 2);
  EXPECT_EQ(ems.Allocate(3).status, ems_status::kMoreThanFree);
  EXPECT_EQ(ems.Deallocate(h.value), ems_status::kOk);
  EXPECT_EQ(ems.GetPageCounts().value.free, 10);
  EXPECT_EQ(ems.Deallocate(h.value), ems_status::kInvalidHandle);
}

TEST(Ems, MappedPagesKeepTheirBytesAcrossRemapping) {
  Ems ems = MakeEms(true, 8);
  const std::uint16_t h = ems.Allocate(8).value;
  // The handle owns logical pages 0..7 and the frame has slots 0..3, so 8 and 4 are each one past
  // the end.
  EXPECT_EQ(ems.Map(h, 8, 0), ems_status::kLogicalPageOutOfRange);
  EXPECT_EQ(ems.Map(h, 0, 4), ems_status::kPhysicalPageOutOfRange);
  EXPECT_EQ(ems.Map(99, 0, 0), ems_status::kInvalidHandle);
  // Logical pages 4..7 as one 64 KB window; a copy crosses the page boundary.
  for (std::uint8_t i = 0; i < 4; ++i) ASSERT_EQ(ems.Map(h, 4 + i, i), 0);
  // Bytes 16000..35999 cover the tail of slot 0, all of slot 1 (16384..32767) and the start of
  // slot 2, so logical page 5 is filled completely.
  const std::string data(20000, 'x');
  ems.WriteFrame(16000, data.data(), data.size());
  // Slot 1 now shows logical page 1, which was never written and reads 0.
  for (std::uint8_t i = 0; i < 4; ++i) ems.Map(h, i, i);  // the other half
  char probe = 0;
  ems.ReadFrame(16384, &probe, 1);
  EXPECT_EQ(probe, 0);
  ems.Map(h, 5, 1);
  ems.ReadFrame(16384, &probe, 1);
  EXPECT_EQ(probe, 'x');
  // After the handle is freed its pages leave the frame, and the slot reads 0xFF.
  ems.Deallocate(h);
  ems.ReadFrame(16384, &probe, 1);  // nothing mapped any more
  EXPECT_EQ(static_cast<unsigned char>(probe), 0xFF);
}

}  // namespace
}  // namespace pc
