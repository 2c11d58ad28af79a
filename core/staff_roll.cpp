// staff_roll.cpp -- the ending stage: the staff roll rising over a parade of the site's creatures.
#include "core/schedule.hpp"

namespace karnea {

namespace {

// A role, three ideographic spaces, then who filled it.
constexpr std::string_view kStaffPlanning = "企画　　　カルネア6 制作チーム";
constexpr std::string_view kStaffProgram = "プログラム　　　カルネア6 制作チーム";
constexpr std::string_view kStaffGraphics = "グラフィック　　　カルネア6 制作チーム";
constexpr std::string_view kStaffSound = "サウンド　　　カルネア6 制作チーム";
constexpr std::string_view kStaffTestPlay = "テストプレイ　　　カルネア6 制作チーム";
constexpr std::string_view kStaffThanks = "スペシャルサンクス　　　全てのプレイヤー";

// Each cast line names the creature that enters with it.
constexpr std::string_view kCastDart = "遺跡の矢　　　ブロンズダート";
constexpr std::string_view kCastLotus = "石の花　　　ストーンロータス";
constexpr std::string_view kCastOrb = "翼ある眼　　　ウイングオーブ";
constexpr std::string_view kCastBeetle = "甲殻虫　　　シェルビートル";
constexpr std::string_view kCastMole = "遺跡のモグラ　　　ＭＯＧＵＲＡ";
constexpr std::string_view kCastCat = "迷い猫　　　落ちる白猫";
constexpr std::string_view kCastCore = "遺跡の心臓　　　スターコア";

constexpr std::string_view kClosing = "THANK YOU FOR PLAYING!!";

constexpr std::array kEnding{
    Row(10, 99, Every(50), At(1, 10)),
    RisingTextAt(10, "STAFF"),
    RisingTextAt(50, kStaffPlanning),
    FieldClearAt(100),
    Row(101, 150, Every(50), At(2, 50), At(2, 250)),
    RisingTextAt(101, kStaffProgram),
    RisingTextAt(150, kStaffGraphics),
    Row(151, 200, EveryAt(50, 11), At(34, 50), At(34, 250)),
    RisingTextAt(200, kStaffSound),
    FieldClearAt(201),
    Row(202, 250, EveryAt(50, 2), At(33, 100), At(33, 200)),
    RisingTextAt(250, kStaffTestPlay),
    Row(251, 300, EveryAt(50, 1), At(31, 100), At(31, 200)),
    RisingTextAt(300, kStaffThanks),
    FieldClearAt(301),
    RowAt(302, At(28, 50), At(28, 250)),
    FieldClearAt(450),
    RisingTextAt(451, "cast"),
    RowAt(500, At(15, 50), At(15, 250)),
    RisingTextAt(500, kCastDart),
    RowAt(550, At(26, 100), At(26, 200)),
    RisingTextAt(550, kCastLotus),
    FieldClearAt(599),
    RowAt(600, At(33, 50), At(33, 250)),
    RisingTextAt(600, kCastOrb),
    RowAt(650, At(25, 130), At(25, 180)),
    RisingTextAt(650, kCastBeetle),
    FieldClearAt(699),
    RowAt(700, At(13, 150)),
    RisingTextAt(700, kCastMole),
    RowAt(750, At(6, 50), At(6, 250)),
    RisingTextAt(750, kCastCat),
    FieldClearAt(799),
    RowAt(800, At(32, 150)),
    RisingTextAt(800, kCastCore),
    RisingTextAt(900, kClosing),
    // The ending never runs out: its distance turns back before the boss distance.
    HoldDistance(998, 999),
};

}  // namespace

std::span<const ScheduleRow> EndingSchedule() { return kEnding; }

}  // namespace karnea
