// The scheduler's four calls against a stand-in automation object that records them.
#include "scheduler_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::Answer;
using test::FakeScheduler;
using test::RecordedCall;

TEST(Scheduler, CallsEachMethodByItsIdWithItsArgumentsInOrder) {
    FakeScheduler fake;
    {
        CScheduler scheduler(&fake);
        // The count goes from 1 to 2 here, which gives the scheduler a reference to release. Its
        // release at the end of the block must bring the count back to 1.
        fake.AddRef();

        fake.answer = Answer(VT_I4, 42);
        EXPECT_EQ(scheduler.Create(
                      {R"(C:\Tessaly\tessaly.exe)", R"( -r"Ctrl + F5" "m.tsy")", "Morning mail"}),
                  42);
        fake.answer = Answer(VT_BOOL, 1);
        EXPECT_TRUE(scheduler.Update(42, {"p.exe", "args", "New text"}, true));
        EXPECT_TRUE(scheduler.Exists(42));
        fake.answer = Answer(VT_BOOL, 0);
        EXPECT_FALSE(scheduler.Exists(7));
        scheduler.Delete(42);
    }
    ASSERT_EQ(fake.calls.size(), 5u);
    EXPECT_EQ(fake.calls[0].id, 2);
    EXPECT_EQ(fake.calls[0].arguments,
              (std::vector<std::string>{R"(text:C:\Tessaly\tessaly.exe)",
                                        R"(text: -r"Ctrl + F5" "m.tsy")", "flag:false",
                                        "text:Morning mail"}));
    EXPECT_EQ(fake.calls[1].id, 3);
    // An update puts the task's number between the flag and the text, and its own flag last.
    EXPECT_EQ(fake.calls[1].arguments,
              (std::vector<std::string>{"text:p.exe", "text:args", "flag:false", "number:42",
                                        "text:New text", "flag:true"}));
    // Calls 2 and 3 are the two questions about existence. The second is checked only through its
    // flags below, and call 4 is the deletion.
    EXPECT_EQ(fake.calls[2].id, 5);
    EXPECT_EQ(fake.calls[2].arguments, (std::vector<std::string>{"number:42"}));
    EXPECT_EQ(fake.calls[4].id, 1);
    EXPECT_EQ(fake.calls[4].arguments, (std::vector<std::string>{"number:42"}));
    for (const RecordedCall& call : fake.calls) {
        EXPECT_EQ(call.flags, DISPATCH_METHOD);
    }
    // The scheduler gave back the reference it held.
    EXPECT_EQ(fake.references, 1u);
}

TEST(Scheduler, AnswersOfAnotherTypeAreConvertedAndNonsenseCountsAsNothing) {
    FakeScheduler fake;
    fake.AddRef();
    // Declared after the fake, the scheduler is destroyed first and releases an object that still
    // exists.
    CScheduler scheduler(&fake);
    // The zero clears the wider number field before the 16-bit field that shares its storage is
    // set to 9.
    fake.answer = Answer(VT_I2, 0);
    fake.answer.iVal = 9;
    EXPECT_EQ(scheduler.Create({"p", "a", "d"}), 9);
    fake.answer = Answer(VT_I4, 1);
    // A number instead of a flag still counts as yes when it is not zero.
    EXPECT_TRUE(scheduler.Exists(9));
    ::VariantInit(&fake.answer);
    // A null object pointer converts to neither a number nor a flag, so the answers are 0 and
    // false.
    fake.answer.vt = VT_DISPATCH;
    fake.answer.pdispVal = nullptr;
    EXPECT_EQ(scheduler.Create({"p", "a", "d"}), 0);
    EXPECT_FALSE(scheduler.Exists(9));
}

} // namespace
} // namespace tessaly
