// What a game would send to the page.
const HERO = {
    meters: [
        { name: "Health", value: 842, most: 960, color: "#e8615a" },
        { name: "Mana", value: 310, most: 520, color: "#5aa9f0" },
        { name: "Experience", value: 7400, most: 20000, color: "#f0c674" },
    ],
    attributes: { Strength: 64, Agility: 41, Wisdom: 38, Armour: 512 },
};

const ITEMS = [
    ["⚔", "Twin Embers", "Weapons", "legendary", 1, { Damage: "118 – 146", Burning: "+24", Speed: "1.4" },
        "Forged as a pair in the last fire of Hollow Keep. Neither blade has cooled since."],
    ["⚒", "Delver's Picks", "Weapons", "rare", 1, { Damage: "61 – 80", Mining: "+12" }, "They ring when silver is near."],
    ["♛", "Crown of Dusk", "Relics", "epic", 1, { Wisdom: "+18", Mana: "+90" }, "Heavier after sunset."],
    ["⚗", "Healing Draught", "Supplies", "common", 12, { Health: "+250" }, "Tastes of nettles."],
    ["☘", "Marsh Clover", "Supplies", "fine", 34, { Luck: "+2" }, "Grows where the lanterns went out."],
    ["❄", "Frost Shard", "Supplies", "rare", 7, { Chill: "+15" }, "Keep it away from the soup."],
    ["⚚", "Herald's Staff", "Weapons", "epic", 1, { Damage: "74 – 92", Wisdom: "+11" }, "Doors open before it knocks."],
    ["⚓", "Drowned Anchor", "Weapons", "fine", 1, { Damage: "96 – 101", Speed: "0.6" }, "Still dripping."],
    ["✉", "Sealed Orders", "Relics", "common", 1, { Quest: "The Ford" }, "For the captain's eyes only."],
    ["☀", "Sunstone", "Relics", "legendary", 1, { Radiance: "+40" }, "A noon that someone saved for later."],
    ["⚙", "Brass Cog", "Supplies", "common", 58, { Value: "3" }, "Part of something much larger."],
    ["☾", "Moon Sickle", "Weapons", "rare", 1, { Damage: "58 – 77", Agility: "+9" }, "Sharpest once a month."],
    ["⚜", "Warden's Seal", "Relics", "epic", 1, { Armour: "+60" }, "The mark of the northern watch."],
    ["⚘", "Night Bloom", "Supplies", "fine", 9, { Mana: "+120" }, "Picked with the eyes closed."],
    ["⚡", "Bottled Storm", "Supplies", "rare", 3, { Shock: "+85" }, "Do not shake."],
    ["☠", "Bitter Vial", "Supplies", "fine", 5, { Poison: "+30" }, "The label is quite honest."],
    ["⚖", "Honest Scales", "Relics", "common", 1, { Prices: "−4%" }, "Unpopular with merchants."],
    ["♜", "Pocket Tower", "Relics", "rare", 1, { Armour: "+35" }, "Unfolds when the arrows fly."],
    ["✦", "Star Dust", "Supplies", "epic", 21, { Value: "140" }, "Swept from the observatory roof."],
    ["♪", "Wayfarer's Song", "Relics", "fine", 1, { Speed: "+6%" }, "Shortens any road."],
].map(([icon, name, kind, rarity, count, stats, lore]) => ({ icon, name, kind, rarity, count, stats, lore }));
