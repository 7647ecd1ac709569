/*
 * Builds three lists of resource paths as plain strings; nothing is opened or checked here. The
 * sheet and animation lists are short enough to write out, while the picture list is put together
 * by a small chaining helper that mixes literal names with numbered runs. The loading layer
 * fetches the lists at launch, sets the frames' pictures loading and decoding ahead, then starts
 * one entry per frame: sheets first, then pictures, then animations. An entry is tracked by its
 * position, not its name, so each one adds to the total that must complete before the first screen
 * opens.
 */
#include "Scene/LaunchLists.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Appends one name per number first..last of a pattern with one "%d" (or "%02d").
class NameList {
public:
    // Copies each text into a string of its own, so the pointers need to live only until the call
    // returns. The prop introduction pages rely on this: they pass the c_str() of a temporary.
    // Returning the list itself lets calls be chained, and names keep the order of the chain.
    NameList& add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_names.emplace_back(name);
        return *this;
    }
    // Both ends are included, so 0 to 2 gives three names; equal ends give exactly one, and a
    // first above last gives none. The pattern is used as a printf format, so it may hold int
    // conversions only.
    NameList& range(const char* pattern, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            m_names.push_back(format(pattern, i));
        return *this;
    }
    // Moves the names out instead of copying them, so this has to be the last call on a list; what
    // the list holds afterwards is not to be relied on.
    std::vector<std::string> take() { return std::move(m_names); }

    // Public and static so that a caller can build part of a name without adding it: the prop
    // introductions format "propsIntro_%02d_" with 1 to get "propsIntro_01_" and then append the
    // page and the extension themselves.
    static std::string format(const char* pattern, int i)
    {
        // Room for 127 characters and the terminator. A longer name would be cut off by snprintf
        // rather than overrun the buffer, and would then point at a different file.
        char name[128];
        // The number is passed twice so that a pattern may also hold two conversions:
        // "challenge_p%d%d.png" with 3 gives "challenge_p33.png". A pattern with one conversion
        // reads the first and ignores the other. A third conversion would have no argument to
        // read.
        std::snprintf(name, sizeof name, pattern, i, i);
        return name;
    }

private:
    std::vector<std::string> m_names;
};

}  // namespace

// These come first in the load, and no item of any list starts until the pictures belonging to
// these sheets have answered. A sheet added here therefore lengthens that initial wait.
std::vector<std::string> LaunchLists::plists()
{
    return {"f_assert0.plist", "f_hint/f_hint.plist", "zhadan_shu/zhadan_shu0.plist"};
}

// The loader starts these after the last picture. An entry is a folder whose export file bears the
// folder's name, so a new animation laid out that way needs only its folder added.
std::vector<std::string> LaunchLists::exportJsons()
{
    std::vector<std::string> files;
    for (const char* folder :
         {"award_circle", "boss_act", "bossEnter_act", "button_act", "caidai_act", "daoguang_act", "daxuanfen",
          "fengm_girl", "fengmian_boy", "fruit_armature", "girl", "girl_over", "guankadonghua", "hammer_act",
          "hint_act", "huolizhixiaohao", "huolizhixiaohao1", "jianglishike_act", "jinbi", "laba_act", "loading_act",
          "lock_challenge_act", "map_lock", "putongxiaochu_", "TELBRoleAction", "star_act", "wanmeiguoguan_act",
          "xiaowjx_act", "yanhua_act", "zhadan_shu"}) {
        // The coin burst shares its file name with the heart burst, in a folder of its own.
        const std::string file = std::string(folder) == "huolizhixiaohao1" ? "huolizhixiaohao" : folder;
        // "girl" becomes "girl/girl.ExportJson", while "huolizhixiaohao1" becomes
        // "huolizhixiaohao1/huolizhixiaohao.ExportJson".
        files.push_back(std::string(folder) + "/" + file + ".ExportJson");
    }
    return files;
}

// The loader asks for all of these to be decoded ahead in one go, then starts them one per frame,
// so a name added here costs the launch at least one more frame.
std::vector<std::string> LaunchLists::images()
{
    NameList list;
    // add-time dialog
    list.add({"f_addtime/addtime_40.png"})
        .range("f_addtime/addtime_f%d.png", 0, 6)
        .add({"f_addtime/addtime_goalscore.png"})
        .range("f_addtime/addtime_p%d.png", 0, 3)
        .range("f_addtime/addtime_zi%d.png", 0, 2);
    // challenge screen
    list.add({"f_challenge/lock/challenge_1_f0.png", "f_challenge/lock/challenge_1_zi1.png",
              "f_challenge/unlock/challenge_0_frame.png", "f_challenge/unlock/challenge_0_frame0.png",
              "f_challenge/unlock/challenge_0_stine.png", "f_challenge/unlock/challenge_0_stine0.png"})
        .range("f_challenge/unlock/challenge_0_zi%d.png", 0, 3)
        .range("f_challenge/challenge_AB%d.png", 0, 7)
        .add({"f_challenge/challenge_exit.png", "f_challenge/challenge_frame.png", "f_challenge/challenge_frame0.png"});
    // A range from i to i adds a single name, which keeps the pictures of one number together:
    // p00, pp0, ps0, then p11, pp1, ps1, up to 4.
    for (int i = 0; i <= 4; ++i)
        list.range("f_challenge/challenge_p%d%d.png", i, i)
            .range("f_challenge/challenge_pp%d.png", i, i)
            .range("f_challenge/challenge_ps%d.png", i, i);
    // Written out because the numbers have gaps: a range from 0 to 5 would also ask for 2 and 4,
    // which are not in this list.
    list.add({"f_challenge/challenge_zi0.png", "f_challenge/challenge_zi1.png", "f_challenge/challenge_zi3.png",
              "f_challenge/challenge_zi5.png"});
    // daily award and backpack
    list.add({"f_dailyrewardAbackpack/drAbp_button.png"})
        .range("f_dailyrewardAbackpack/drAbp_f%d.png", 0, 2)
        .range("f_dailyrewardAbackpack/drAbp_zi%d.png", 0, 3);
    // exit dialog
    list.add({"f_exit/exit_cancle.png", "f_exit/exit_sure.png", "f_exit/exit_zi.png"});
    // title
    list.range("f_fengm/wheel/wheel_0_%d.png", 0, 5)
        .add({"f_fengm/f_fm_bg.png", "f_fengm/f_fm_button0.png", "f_fengm/f_fm_button1.png",
              "f_fengm/f_fm_challenge.png", "f_fengm/f_fm_friend.png", "f_fengm/f_fm_gates.png", "f_fengm/f_fm_set.png",
              "f_fengm/f_fm_wheel.png", "f_fengm/f_fm_y.png"});
    // first login
    list.add({"f_firstlogin/cursor.png", "f_firstlogin/firstlogin_check.png", "f_firstlogin/firstlogin_dice.png"})
        .range("f_firstlogin/firstlogin_f%d.png", 0, 4)
        .range("f_firstlogin/firstlogin_head%d.png", 0, 9)
        .range("f_firstlogin/firstlogin_zi%d.png", 0, 3);
    // gate goal
    list.range("f_gategoal/gategoal_f%d.png", 0, 1).range("f_gategoal/gategoal_zi%d.png", 0, 3);
    // gates dialog
    list.add({"f_gates/gates_button.png"})
        .range("f_gates/gates_f%d.png", 0, 2)
        .range("f_gates/gates_zi%d.png", 0, 1);
    // buy dialog
    list.range("f_mall/buy/buy_b%d.png", 0, 2)
        .add({"f_mall/buy/buy_frame.png", "f_mall/buy/buy_frame1.png", "f_mall/buy/buy_frame2.png",
              "f_mall/buy/buy_zi.png"});
    // mall
    for (int i = 0; i <= 2; ++i)
        list.range("f_mall/mall_%d0.png", i, i).range("f_mall/mall_%d1.png", i, i);
    list.add({"f_mall/mall_bg.png", "f_mall/mall_buttom.png", "f_mall/mall_D_button.png", "f_mall/mall_D_diamond.png",
              "f_mall/mall_D_frame.png", "f_mall/mall_D_send.png", "f_mall/mall_D_yuan.png", "f_mall/mall_D_zi.png",
              "f_mall/mall_exit.png", "f_mall/mall_frame.png", "f_mall/mall_j_0.png", "f_mall/mall_j_frame.png",
              "f_mall/mall_j_hong.png", "f_mall/mall_j_pp.png", "f_mall/mall_j_xian.png", "f_mall/mall_P_.png",
              "f_mall/mall_P_388.png", "f_mall/mall_P_468.png", "f_mall/mall_P_668.png", "f_mall/mall_P_f.png",
              "f_mall/mall_P_f0.png", "f_mall/mall_P_f1.png", "f_mall/mall_P_f2.png", "f_mall/mall_P_h1035.png",
              "f_mall/mall_P_h535.png", "f_mall/mall_P_h702.png"})
        .range("f_mall/mall_P_p%d.png", 0, 2)
        .range("f_mall/mall_P_w%d.png", 0, 4)
        .range("f_mall/mall_P_x%d.png", 1, 6)
        .add({"f_mall/mall_P_x50000.png"})
        .range("f_mall/mall_P_z%d.png", 0, 8)
        .add({"f_mall/mall_snow.png", "f_mall/mall_title.png", "f_mall/mall_top_b0.png", "f_mall/mall_top_b1.png"});
    // map
    list.add({"f_map/map_bg.png"})
        .range("f_map/map_%d.png", 0, 8)
        .range("f_map/map_A_%d.png", 0, 3)
        .add({"f_map/map_cloud0.png", "f_map/map_cloud1.png", "f_map/map_head.png", "f_map/map_x0.png",
              "f_map/map_x1.png", "f_map/map_x2.png", "f_map/map_x4.png", "f_map/map_x5.png", "f_map/map_cloud.png",
              "f_map/map_A_5up.png", "f_map/map_A_6down.png", "f_map/map_A_7.png", "f_map/map_A_8.png"});
    // guides
    list.add({"f_newguide/newguide_circle.png", "f_newguide/newguide_hand.png", "f_newguide/newguide_zi.png",
              "f_newguide/newguide_zi1.png", "f_newguide/newguide_zi2.png"});
    // result screen
    list.range("f_overgate/rank/overgate_R_p%d.png", 0, 5)
        .range("f_overgate/rank/overgate_R_zi%d.png", 0, 3)
        .add({"f_overgate/overgate_b_.png"});
    // Alternates the two families, b0, F_zi0, b1, F_zi1 and so on to 3; two separate ranges would
    // give the same names in another order.
    for (int i = 0; i <= 3; ++i)
        list.range("f_overgate/overgate_b%d.png", i, i).range("f_overgate/overgate_F_zi%d.png", i, i);
    // Each family has its own last number, so adding a picture to one means raising that one bound
    // only.
    list.range("f_overgate/overgate_kuang%d.png", 0, 4)
        .range("f_overgate/overgate_nv%d.png", 0, 3)
        .range("f_overgate/overgate_p%d.png", 0, 4)
        .range("f_overgate/overgate_zi%d.png", 0, 6);
    // pause dialog
    list.range("f_pause/pause_b%d.png", 0, 2).add({"f_pause/pause_f0.png"}).range("f_pause/pause_zi%d.png", 0, 2);
    // story dialogs
    list.add({"f_plist/plot/plot_frame.png"})
        .range("f_plist/plot/plot_zi%d.png", 0, 2)
        .add({"f_plist/plot_G/plist_plot_Gcircle.png", "f_plist/plot_G/plist_plot_Gcontinue.png",
              "f_plist/plot_G/plist_plot_Gframe.png", "f_plist/plot_G/plist_plot_Ggirl.png",
              "f_plist/plot_G/plist_plot_Gsister.png"})
        .range("f_plist/plot_G/plist_plot_Gzi%d.png", 0, 4)
        .add({"f_plist/plot_goalok/plot_goalok_girl.png", "f_plist/plot_goalok/plot_goalok_highScore.png"})
        .range("f_plist/plot_goalok/plot_goalok_zi%d.png", 0, 3);
    // props and tiles
    list.range("f_plist/props_intro/fruit_props_intro%d.png", 1, 4)
        .range("f_plist/props_intro/fruit_props_intro1%d.png", 0, 4)
        .range("f_plist/decorate_%d.png", 0, 2);
    for (int i = 0; i <= 4; ++i)
        list.range("f_plist/fruit_P_%d.png", i, i)
            .range("f_plist/fruit_P_%d_A.png", i, i)
            .range("f_plist/fruit_P_%d_C.png", i, i);
    // The fruit_T numbers start at 3 and the fruit_T_guo numbers at 1, unlike the runs around them
    // that start at 0.
    list.add({"f_plist/fruit_P_lock.png"})
        .range("f_plist/fruit_S_%d.png", 0, 4)
        .range("f_plist/fruit_T_%d.png", 3, 6)
        .range("f_plist/fruit_T_guo%d.png", 1, 5);
    // prop introductions
    for (int n = 1; n <= 11; ++n)
        for (const char* page : {"01", "02", "03", "04"})
            list.add({(NameList::format("f_propsIntro/propsIntro_%02d_", n) + page + ".png").c_str()});
    list.add({"f_propsIntro/propsIntro_blue.png", "f_propsIntro/propsIntro_blue_01.png",
              "f_propsIntro/propsIntro_bottom.png", "f_propsIntro/propsIntro_close.png",
              "f_propsIntro/propsIntro_head.png", "f_propsIntro/propsIntro_red.png",
              "f_propsIntro/propsIntro_red_01.png", "f_propsIntro/propsIntro_splitter.png"});
    // settings (the first two buttons are listed twice, as the loader always had them)
    list.add({"f_setup/setup_button0.png", "f_setup/setup_button1.png"})
        .range("f_setup/setup_button%d.png", 0, 4)
        .add({"f_setup/setup_head.png", "f_setup/setup_help1.png", "f_setup/setup_k0.png", "f_setup/setup_k1.png",
              "f_setup/setup_kfzx.png"})
        .range("f_setup/setup_zi%d.png", 0, 5);
    // wheel
    list.add({"f_wheel/wheel_bg.png", "f_wheel/wheel_bg0.png", "f_wheel/wheel_bg1.png", "f_wheel/wheel_button.png",
              "f_wheel/wheel_center.png", "f_wheel/wheel_p.png"})
        .range("f_wheel/wheel_prpos%d.png", 0, 4)
        .add({"f_wheel/wheel_x1.png", "f_wheel/wheel_x2.png", "f_wheel/wheel_zi.png"});
    // backgrounds
    list.add({"background.png", "background1.png", "background2.png"});
    return list.take();
}
