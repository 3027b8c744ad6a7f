
namespace {

TEST_F(TrafficManagerTest, AHitCarIsLeftToPhysicsAndThenGlidesBackOntoItsLane) {
    seconds(1);
    // The player's car, a body of its own, driven into the back of the first traffic car.
    auto* rb = player->getComponent<Rigidbody>();
    rb->setIsKinematic(false);
    rb->setMass(1300);
    rb->setConstraints(Rigidbody::FreezeRotation);
    auto* car = engine.findObjectOfType<traffic::TrafficCar>();
    ASSERT_NE(car, nullptr);
    auto* body = car->gameObject().getComponent<Rigidbody>();
    bool knocked = false;
    for (int i = 0; i < 60 * 4 && !knocked; ++i) {
        const Transform& t = car->gameObject().transform();
        if (i == 0) {
            player->transform().setPosition(t.position() - t.forward() * 7.f + Vec3(0, 0.05f, 0));
            player->transform().setRotation(t.rotation());
        }
        rb->setVelocity(glm::normalize(t.position() - player->transform().position()) * 12.f);
        engine.step(1.0 / 60.0);
        knocked = !body->isKinematic();
    }
    ASSERT_TRUE(knocked) << "the hit car turned dynamic";
    rb->setVelocity(Vec3(0.f));
    rb->setIsKinematic(true);
    seconds(10);
    EXPECT_TRUE(body->isKinematic()) << "and settled back";
    EXPECT_FALSE(manager().sim()->car(car->index).released);
    const auto lane = manager().sim()->graph().nearest(car->gameObject().transform().position());
    EXPECT_LT(lane.distance, 0.05f) << "on a lane again";
}

}  // namespace
